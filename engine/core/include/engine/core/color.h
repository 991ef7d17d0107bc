#pragma once
#include <glm/vec4.hpp>

namespace yb {

// Linear RGBA, each channel 0..1. Scene files write it as [r, g, b, a] or "#rrggbb(aa)".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

} // namespace yb
