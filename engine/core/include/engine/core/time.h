#pragma once
// The world's clocks. Scaled time follows the time scale (0 stands still); unscaled ("real")
// time always advances with the frames.
#include <cstdint>

namespace yb {

inline constexpr float kFixedStep = 0.02f;
inline constexpr float kMaxCatchUp = 1.0f / 3.0f;

struct Time {
    float dt = 0;          // scaled step of this frame; kFixedStep inside physics steps
    float unscaledDt = 0;  // real step of this frame
    double time = 0;       // scaled seconds since start
    double realTime = 0;   // unscaled seconds since start
    float timeScale = 1;
    std::uint64_t frame = 0; // index of the current frame: 1 in the first, 0 before any
};

} // namespace yb
