#include "numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace yb::detail {
namespace {

template <typename T> std::optional<T> parseWhole(std::string_view text, auto... format) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, format...);
    if (text.empty() || ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> parseInteger(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    return parseWhole<std::uint64_t>(text);
}

std::optional<double> parseDecimal(std::string_view text) {
    const auto value = parseWhole<double>(text, std::chars_format::general);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::int64_t framesStartingBefore(double t, double dt) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    if (!(dt > 0.0) || !std::isfinite(dt)) return 0;
    const double target = t - kTimeTolerance;
    const double estimate = std::ceil(target / dt);
    if (!(estimate > 0.0)) return 0;
    if (estimate >= 9.0e18) return kMax;
    // The division can round differently from the multiplication that defines a frame's start.
    auto k = static_cast<std::int64_t>(estimate);
    while (k > 0 && static_cast<double>(k - 1) * dt >= target)
        --k;
    while (static_cast<double>(k) * dt < target)
        ++k;
    return k;
}

} // namespace yb::detail
