#pragma once
#include <glm/vec4.hpp>

namespace yb {

// Linear RGBA, each channel 0..1. Scene files write it as [r, g, b, a] or "#rrggbb(aa)".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

// From a (t = 0) to b (t = 1), channel by channel; t is not clamped.
inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Channel by channel: a tint applied to a colour.
inline Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace yb
