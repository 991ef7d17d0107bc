#pragma once
// Seedable random numbers. The mapping from raw bits to ranges is our own (not the standard
// library's distributions) so a seed replays identically on every compiler and platform.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace yb {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : m_engine(seed) {}
    void seed(std::uint32_t s) { m_engine.seed(s); }

    std::uint32_t bits() { return static_cast<std::uint32_t>(m_engine()); }
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [lo, hi], both ends included.
    float range(float lo, float hi);
    // Uniform in [lo, hi): an index into n elements is range(0, n). Returns lo when hi <= lo.
    int range(int lo, int hi);
    // A uniform point inside (or on) the unit sphere / circle.
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();
    // A uniform direction.
    glm::vec3 onUnitSphere();

private:
    std::mt19937 m_engine;
};

} // namespace yb
