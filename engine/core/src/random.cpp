/*
 * Turns raw random bits into floats, evenly spread integers and points. Shapes are sampled by
 * rejection, so one call may draw a varying number of values.
 */
#include "engine/core/random.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace yb {

float Random::value() { return static_cast<float>(bits() / 4294967295.0); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, as hi - lo can overflow an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Reject the top sliver so every result is equally likely.
    std::uint32_t limit = 0xffffffffu - (0xffffffffu % span + 1) % span;
    // For range(0, 3) the limit is 0xfffffffe, so only 0xffffffff is redrawn and each result keeps
    // 1431655765 values.
    std::uint32_t r;
    do r = bits();
    while (r > limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // A point too near the centre is redrawn, as dividing by a tiny length would be
        // inaccurate.
        if (len > 1e-4f) return p / len;
    }
}

} // namespace yb
