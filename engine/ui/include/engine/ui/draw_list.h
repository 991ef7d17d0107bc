#pragma once
// What the UI hands to the renderer each frame: an ordered list of textured, coloured quad
// batches and text runs. Everything is in screen pixels, origin bottom left, y up; items are
// drawn in list order (back to front) with alpha blending and no depth test.
#include "engine/core/color.h"
#include "engine/core/resource.h"

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <variant>
#include <vector>

namespace yb {

// A scissor rectangle in pixels; disabled means the whole screen.
struct UiClip {
    bool enabled = false;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool contains(glm::vec2 p) const {
        return !enabled || (p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y);
    }
    bool operator==(const UiClip&) const = default;
};

struct UiVertex {
    glm::vec2 position{0.0f}; // pixels
    // Texture coordinates with v = 0 at the picture's bottom row (Picture stores rows from the
    // top, so the renderer flips on upload). Values outside 0..1 repeat the texture.
    glm::vec2 uv{0.0f};
    Color color; // multiplied with the texel; alpha already includes panel alpha
};

// Corners counter-clockwise from the bottom left: triangles (0, 1, 2) and (0, 2, 3). Radial
// fills use quads with two equal corners (a triangle).
struct UiQuad {
    std::array<UiVertex, 4> v;
};

// Quads sharing one texture and clip. Without a texture the quads are flat colour.
struct UiQuadBatch {
    Res<Picture> texture;
    UiClip clip;
    std::vector<UiQuad> quads;
};

enum class UiAlign { Left, Center, Right };
enum class UiTextEffect { None, Shadow, Outline };

// One label's text, laid out by the text module inside `box`.
struct UiTextRun {
    std::string text;    // UTF-8, '\n' breaks lines
    std::string font;    // font name as scene data writes it ("Comfortaa", "Lobster")
    float pixelSize = 0; // line height in pixels, label scale included
    UiAlign align = UiAlign::Center;
    float wrapWidth = 0; // pixels a line may fill before it breaks at a space; 0: never
    Color top, bottom;   // vertical gradient over each line; equal when no gradient
    UiTextEffect effect = UiTextEffect::None;
    Color effectColor{0, 0, 0, 1};
    glm::vec2 effectOffset{0.0f}; // pixels: shadow offset, or outline thickness in x and y
    // The label's rectangle, corners counter-clockwise from the bottom left (it may be rotated);
    // lines stack from its top edge, aligned horizontally by `align`, centred vertically.
    std::array<glm::vec2, 4> box{};
    UiClip clip;
};

using UiDrawItem = std::variant<UiQuadBatch, UiTextRun>;

struct UiDrawList {
    glm::vec2 screenSize{0.0f};    // pixels
    std::vector<UiDrawItem> items; // back to front
};

} // namespace yb
