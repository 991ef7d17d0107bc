#pragma once
// Frame arithmetic shared by the command line and the input script (numbers themselves are read
// with engine/core/numbers.h).
#include <cstdint>

namespace yb::detail {

// How many frames of dt seconds start before the time t, frame k starting at k * dt. A frame start
// within kTimeTolerance of t counts as t itself, so decimal times that sit on a frame boundary
// (1.50 at 1/60 s) land on it despite binary rounding. Saturates instead of overflowing.
inline constexpr double kTimeTolerance = 1e-9;
std::int64_t framesStartingBefore(double t, double dt);

} // namespace yb::detail
