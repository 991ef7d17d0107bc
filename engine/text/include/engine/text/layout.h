#pragma once
// Lays a UTF-8 string out as glyph quads: size, alignment, line breaks, word wrap, measures.
#include "engine/text/font.h"

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace yb {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    // Height from the ascent to the descent of one line, in output units (pixels for UI,
    // world units for text in 3D).
    float size = 32.0f;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    // Multiplies the font's own distance between baselines.
    float lineSpacing = 1.0f;
    // Wrap at spaces so no line is wider than this; 0 wraps only at '\n'. A word wider than
    // the limit stays whole on its own line.
    float maxWidth = 0.0f;
};

// One glyph's rectangle (y up) and its atlas rectangle. The atlas rows run top down, so uvMin
// belongs to the corner (min.x, max.y) and uvMax to (max.x, min.y).
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    int line = 0;
};

// x = 0 is the left edge, the centre or the right edge of every line (per align); y = 0 is the
// top, middle or bottom of the block (per valign), y up.
struct TextLayout {
    std::vector<GlyphQuad> quads; // spaces make no quad
    float width = 0;              // of the widest line
    float height = 0;             // first ascent to last descent
    int lines = 0;                // 0 for an empty string
};

TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style);

// Code points of a UTF-8 string; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view utf8);

} // namespace yb
