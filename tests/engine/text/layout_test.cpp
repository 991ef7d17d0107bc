/*
 * Checks how text becomes positioned quads: measuring, alignment, line breaks, wrapping and the
 * decoding of UTF-8. The fixture lays out strings with one shared font, and most tests compare the
 * result with a simpler layout of the same words or with the font's metrics, so few positions are
 * written down as numbers. The y axis points up: text starts at 0 and runs down into negative
 * values.
 */
#include "engine/text/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace yb {
namespace {

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::shared(FontFace::Rounded);
        ASSERT_NE(font, nullptr);
    }
    TextLayout lay(std::string_view s, TextStyle style = {}) { return layoutText(*font, s, style); }
    // Font metrics are given at the bake size, so they are scaled by size / kBakeSize. The descent
    // is negative: an ascent of 30 and a descent of -10 make a height of 40.
    float lineHeight(float size) const { return (font->ascent() - font->descent()) * size / Font::kBakeSize; }
    // The distance from one baseline to the next, which need not equal the height of a line.
    float lineStep(float size) const { return font->lineAdvance() * size / Font::kBakeSize; }

    std::shared_ptr<Font> font;
};

struct Bounds {
    // Starts inside out, with each minimum above its maximum, so the first quad sets all four
    // edges. Without any quads it stays that way.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
};
// Lines are numbered from 0, and the default of -1 takes in all of them.
Bounds boundsOf(const TextLayout& t, int line = -1) {
    Bounds b;
    for (auto& q : t.quads) {
        if (line >= 0 && q.line != line) continue;
        b.minX = std::min(b.minX, q.min.x);
        b.maxX = std::max(b.maxX, q.max.x);
        b.minY = std::min(b.minY, q.min.y);
        b.maxY = std::max(b.maxY, q.max.y);
    }
    return b;
}

TEST_F(Layout, OneLineMeasuresAndPlacesGlyphsLeftToRightBelowTheTop) {
    TextStyle style;
    style.size = 40;
    auto t = lay("Hello World", style);
    EXPECT_EQ(t.lines, 1);
    EXPECT_EQ(t.quads.size(), 10u); // the space makes no quad
    EXPECT_NEAR(t.height, lineHeight(40), 1e-4);
    for (std::size_t i = 1; i < t.quads.size(); ++i) EXPECT_GT(t.quads[i].min.x, t.quads[i - 1].min.x);
    Bounds b = boundsOf(t);
    // Ink may stick out a little past the measured width, hence the margin of one unit on both
    // sides.
    EXPECT_GE(b.minX, -1.0f);
    EXPECT_LE(b.maxX, t.width + 1.0f);
    EXPECT_LE(b.maxY, 0.5f);
    EXPECT_GE(b.minY, -t.height - 0.5f);
    // A capital 'H' stands on the baseline: its top is near the cap height, well inside the line.
    EXPECT_GT(t.quads[0].max.y - t.quads[0].min.y, 0.5f * 40 * 0.6f);
    // uv rectangles are non-empty and inside the atlas.
    for (auto& q : t.quads) {
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
        EXPECT_LE(q.uvMax.y, 1.0f);
    }
}

TEST_F(Layout, SizeScalesEverythingLinearly) {
    TextStyle small, big;
    small.size = 20;
    big.size = 60;
    auto a = lay("Tannenbaum", small), b = lay("Tannenbaum", big);
    EXPECT_NEAR(b.width, 3 * a.width, 1e-3);
    EXPECT_NEAR(b.height, 3 * a.height, 1e-3);
    // Quad 4 is the 'e', far enough into the word to show that the advances before it scale as
    // well.
    EXPECT_NEAR(b.quads[4].max.x, 3 * a.quads[4].max.x, 1e-3);
}

TEST_F(Layout, AlignmentPutsEachLineAgainstItsAnchor) {
    struct Case {
        TextAlign align;
        float leftOf; // fraction of the line width left of x = 0
    };
    for (Case c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, 0.5f}, Case{TextAlign::Right, 1.0f}}) {
        TextStyle style;
        style.align = c.align;
        auto t = lay("ab\nlonger line", style);
        ASSERT_EQ(t.lines, 2);
        // Each line laid out alone from x = 0. Its ink need not begin exactly at 0, so the
        // expected edge is taken from here.
        auto one = lay("ab"), two = lay("longer line");
        // Each line's ink starts where its own width and the anchor put it.
        EXPECT_NEAR(boundsOf(t, 0).minX, boundsOf(one).minX - c.leftOf * one.width, 1e-3);
        EXPECT_NEAR(boundsOf(t, 1).minX, boundsOf(two).minX - c.leftOf * two.width, 1e-3);
        // The block is as wide as its widest line, whatever the alignment.
        EXPECT_NEAR(t.width, two.width, 1e-3);
    }
}

TEST_F(Layout, VerticalAlignmentMovesTheBlock) {
    // The number is the share of the block's height by which the text moves up. Bottom lifts it by
    // the whole height, so that it ends at y = 0.
    for (auto [valign, top] : {std::pair{TextVAlign::Top, 0.0f}, {TextVAlign::Middle, 0.5f}, {TextVAlign::Bottom, 1.0f}}) {
        TextStyle style;
        style.valign = valign;
        auto t = lay("Jg\nJg", style);
        auto ref = lay("Jg\nJg");
        EXPECT_NEAR(t.quads[0].max.y, ref.quads[0].max.y + top * t.height, 1e-3);
    }
}

TEST_F(Layout, LineBreaksCountLinesAndStepTheBaseline) {
    struct Case {
        const char* text;
        int lines;
    };
    // A break always opens another line, so "a\n" has two and "\n\n" three, while "\r\n" counts as
    // one break.
    for (Case c : {Case{"a", 1}, {"a\nb", 2}, {"a\r\nb", 2}, {"a\n", 2}, {"\n\n", 3}, {"a\n\nb", 3}}) {
        auto t = lay(c.text);
        EXPECT_EQ(t.lines, c.lines) << c.text;
        // Three lines, for example, are two baseline steps plus the height of one line. Empty
        // lines count in full.
        EXPECT_NEAR(t.height, (c.lines - 1) * lineStep(32) + lineHeight(32), 1e-3) << c.text;
    }
    auto t = lay("x\nx");
    // Both quads show the same letter, so their offset is exactly the baseline step. The upper one
    // has the larger y.
    EXPECT_NEAR(t.quads[0].min.y - t.quads[1].min.y, lineStep(32), 1e-3);
    EXPECT_NEAR(t.quads[0].min.x, t.quads[1].min.x, 1e-5);

    TextStyle spaced;
    spaced.lineSpacing = 1.5f;
    auto s = lay("x\nx", spaced);
    EXPECT_NEAR(s.quads[0].min.y - s.quads[1].min.y, 1.5f * lineStep(32), 1e-3);
}

TEST_F(Layout, WrapsAtSpacesWithinTheWidth) {
    TextStyle style;
    // One unit more than "one two" needs, so rounding cannot push the second word down, yet far
    // too little for "three".
    style.maxWidth = lay("one two").width + 1;
    auto t = lay("one two three", style);
    EXPECT_EQ(t.lines, 2);
    EXPECT_LE(t.width, style.maxWidth);
    // The five letters of "three" on the second line, which has index 1.
    EXPECT_EQ(std::count_if(t.quads.begin(), t.quads.end(), [](auto& q) { return q.line == 1; }), 5);

    // A word wider than the limit stays whole on its own line.
    style.maxWidth = lay("x").width;
    auto w = lay("Weihnachtsmann kommt", style);
    EXPECT_EQ(w.lines, 2);
    EXPECT_NEAR(w.width, lay("Weihnachtsmann").width, 1e-3);
}

TEST_F(Layout, EmptyTextAndUnknownCharactersAreHarmless) {
    auto e = lay("");
    // Empty text has no line at all, unlike text that consists only of breaks.
    EXPECT_EQ(e.lines, 0);
    EXPECT_TRUE(e.quads.empty());
    EXPECT_EQ(e.width, 0);

    auto bad = lay("a\xff" "b"); // a stray byte shows as the fallback glyph
    ASSERT_EQ(bad.quads.size(), 3u);
    // The fallback glyph is the question mark, so the middle quads must be equally wide.
    auto q = lay("a?b");
    EXPECT_NEAR(bad.quads[1].max.x - bad.quads[1].min.x, q.quads[1].max.x - q.quads[1].min.x, 1e-4);
}

TEST(Utf8, DecodesValidTextAndReplacesMalformedSequences) {
    struct Case {
        std::string_view in;
        std::u32string out;
    };
    // A malformed sequence gives one U+FFFD, not one for each byte, and a valid byte after it is
    // kept. As a valid example, c3 a4 decodes to (3 << 6) + 0x24 = 0xe4. Some literals are split
    // because a hex escape would otherwise swallow the letter 'a' as another digit.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xc3\xa4\xc3\x9f", U"\u00e4\u00df"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x8e\x84", U"\U0001F384"},
        {"\xff" "a", U"\uFFFDa"},         // not a lead byte
        {"\xc3" "a", U"\uFFFDa"},         // cut off
        {"\xe2\x82", U"\uFFFD"},          // cut off at the end
        {"\xc0\xaf", U"\uFFFD"},          // overlong
        {"\xed\xa0\x80", U"\uFFFD"},      // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

} // namespace
} // namespace yb
