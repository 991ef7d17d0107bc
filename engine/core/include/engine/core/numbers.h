#pragma once
// Strict number reading: the whole text must be the number, with no spaces, no '+' and nothing
// after it; a number out of the type's range is refused. Floating point accepts decimals with an
// optional exponent and also "inf", "infinity" and "nan" (callers refuse them where they must).
// Floating-point std::from_chars is missing from some standard libraries we build with, so the
// floating-point forms are read here; whole numbers still go through std::from_chars.
#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace yb {

std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
// A real number only ("1.5", "-2", "3e-2"): "inf" and "nan" are refused.
std::optional<double> parseFiniteDouble(std::string_view text);

template <class T> std::optional<T> parseNumber(std::string_view text) {
    if constexpr (std::same_as<T, double>) {
        return parseDouble(text);
    } else if constexpr (std::same_as<T, float>) {
        return parseFloat(text);
    } else {
        static_assert(std::integral<T>);
        T value{};
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc{} || stop != end) return std::nullopt;
        return value;
    }
}

} // namespace yb
