// Line breaking and glyph placement. Works in the font's bake-size pixels, scaled at the end.
#include "engine/text/layout.h"

#include <algorithm>

namespace yb {
namespace {

// Positions index the decoded code points, not the bytes of the UTF-8 string.
struct Line {
    std::size_t begin, end; // code point range, trailing spaces excluded
    float width;            // bake-size pixels
};

float advanceOf(const Font& font, const std::u32string& text, std::size_t i, std::size_t end) {
    float a = font.glyph(text[i]).advance;
    // Kerning counts only towards a neighbour before `end`, so a line's last glyph is not shifted
    // by the first one of the next line. Measuring and placing both use this function, which keeps
    // widths and pen positions in step.
    if (i + 1 < end) a += font.kerning(text[i], text[i + 1]);
    return a;
}

float widthOf(const Font& font, const std::u32string& text, std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) w += advanceOf(font, text, i, end);
    return w;
}

std::size_t trimEnd(const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && text[end - 1] == U' ') --end;
    return end;
}

// Splits one paragraph (no '\n' inside) at spaces so that each line fits `limit`.
void wrapParagraph(const Font& font, const std::u32string& text, std::size_t begin, std::size_t end,
                   float limit, std::vector<Line>& out) {
    std::size_t lineStart = begin;
    while (true) {
        std::size_t lineEnd = end;
        if (limit > 0) {
            float pen = 0;
            std::size_t lastBreak = std::u32string::npos;
            for (std::size_t i = lineStart; i < end; ++i) {
                if (text[i] == U' ') lastBreak = i;
                // Adds plain advances; kerning enters only in the final width. With advances of 10
                // and a limit of 50, "aaa bbb" reaches 60 at the second b, so the line ends at the
                // space, index 3, with width 30.
                pen += font.glyph(text[i]).advance;
                bool overflows = text[i] != U' ' && pen > limit;
                // A word wider than the limit has no earlier space to break at, so the scan runs
                // on and breaks at the space after it. A space at lineStart does not count, as
                // breaking there would give an empty line.
                if (overflows && lastBreak != std::u32string::npos && lastBreak > lineStart) {
                    lineEnd = lastBreak;
                    break;
                }
            }
        }
        std::size_t visibleEnd = trimEnd(text, lineStart, lineEnd);
        out.push_back({lineStart, visibleEnd, widthOf(font, text, lineStart, visibleEnd)});
        if (lineEnd == end) return;
        // A visible character after the break caused the overflow, so skipping the spaces stops at
        // a word and adds no empty line.
        lineStart = lineEnd;
        while (lineStart < end && text[lineStart] == U' ') ++lineStart;
    }
}

std::vector<Line> breakLines(const Font& font, const std::u32string& text, float limit) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // The `<=` lets a final '\n' open one more, empty line: "a\n" gives two lines.
    while (start <= text.size()) {
        std::size_t nl = text.find(U'\n', start);
        std::size_t stop = nl == std::u32string::npos ? text.size() : nl;
        // Drops the '\r' of a Windows line end so that it is neither measured nor drawn.
        std::size_t content = stop > start && text[stop - 1] == U'\r' ? stop - 1 : stop;
        wrapParagraph(font, text, start, content, limit, lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace

TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style) {
    TextLayout result;
    if (utf8.empty() || style.size <= 0) return result;
    const std::u32string text = decodeUtf8(utf8);
    const float s = style.size / Font::kBakeSize;
    // The limit goes from output units to bake pixels: at size 32, s is 0.5 and a maxWidth of 200
    // becomes 400. Zero stays zero and means no wrapping.
    const std::vector<Line> lines = breakLines(font, text, style.maxWidth / s);

    const float lineStep = font.lineAdvance() * style.lineSpacing * s;
    const float lineHeight = (font.ascent() - font.descent()) * s;
    result.lines = static_cast<int>(lines.size());
    // Only the gaps between baselines take the line step: three lines with a step of 40 and a line
    // height of 32 are 112 high.
    result.height = (result.lines - 1) * lineStep + lineHeight;
    for (const Line& l : lines) result.width = std::max(result.width, l.width * s);

    // The y of the block's upper edge, chosen so that y = 0 falls on the requested anchor.
    float top = 0;
    if (style.valign == TextVAlign::Middle) top = result.height / 2;
    if (style.valign == TextVAlign::Bottom) top = result.height;

    for (int li = 0; li < result.lines; ++li) {
        const Line& line = lines[li];
        float w = line.width * s;
        float pen = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? -w / 2 : -w;
        float baseline = top - font.ascent() * s - li * lineStep;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.glyph(text[i]);
            // A glyph without area, such as a space, makes no quad but still moves the pen below.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                // Glyph boxes count y downwards and the output upwards, so subtracting makes the
                // box's lower edge y1 the minimum.
                q.min = {pen + g.x0 * s, baseline - g.y1 * s};
                q.max = {pen + g.x1 * s, baseline - g.y0 * s};
                q.uvMin = {g.u0, g.v0};
                q.uvMax = {g.u1, g.v1};
                q.line = li;
                result.quads.push_back(q);
            }
            pen += advanceOf(font, text, i, line.end) * s;
        }
    }
    return result;
}

} // namespace yb
