#pragma once
// Strict number reading shared by the command line and the input script: the whole text must be the
// number, with no spaces, signs where none belong, or trailing characters.
#include <cstdint>
#include <optional>
#include <string_view>

namespace yb::detail {

std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
// Finite decimal numbers only ("1.5", "-2", "3e-2"); "inf" and "nan" are refused.
std::optional<double> parseDecimal(std::string_view text);

// How many frames of dt seconds start before the time t, frame k starting at k * dt. A frame start
// within kTimeTolerance of t counts as t itself, so decimal times that sit on a frame boundary
// (1.50 at 1/60 s) land on it despite binary rounding. Saturates instead of overflowing.
inline constexpr double kTimeTolerance = 1e-9;
std::int64_t framesStartingBefore(double t, double dt);

} // namespace yb::detail
