#include "engine/core/numbers.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace yb {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal such as "-1.5e-3", ".5" or "5."; `nonZero` tells whether any digit of its significand
// is not 0, so a result of 0 can be told apart from an underflow.
bool isDecimal(std::string_view s, bool& nonZero) {
    std::size_t i = s.starts_with('-') ? 1 : 0;
    std::size_t digits = 0;
    nonZero = false;
    auto significand = [&] {
        for (; i < s.size() && isDigit(s[i]); ++i, ++digits)
            nonZero = nonZero || s[i] != '0';
    };
    significand();
    if (i < s.size() && s[i] == '.') {
        ++i;
        significand();
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        if (i == exponent) return false;
    }
    return i == s.size();
}

// "inf", "infinity", "nan" or "nan(chars)", in any case, after an optional '-'.
bool isSpecial(std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
    return !s.empty() && std::isalpha(static_cast<unsigned char>(s[0]));
}

// strtod reads the decimal point of the C library's current locale; reading under the "C"
// locale, for this thread only, keeps "1.5" meaning 1.5 whatever locale the process runs in.
template <class T, class Read> std::optional<T> parseReal(std::string_view text, Read read) {
    bool nonZero = false;
    const bool decimal = isDecimal(text, nonZero);
    if (!decimal && !isSpecial(text)) return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(text); // strtod needs the text to end with '\0'
    char* stop = nullptr;
    const locale_t previous = uselocale(cLocale);
    const T value = read(copy.c_str(), &stop);
    uselocale(previous);
    if (stop != copy.c_str() + copy.size()) return std::nullopt;
    if (decimal && (std::isinf(value) || (value == 0 && nonZero))) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseDouble(std::string_view text) { return parseReal<double>(text, std::strtod); }

std::optional<float> parseFloat(std::string_view text) { return parseReal<float>(text, std::strtof); }

std::optional<double> parseFiniteDouble(std::string_view text) {
    const auto value = parseDouble(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

} // namespace yb
