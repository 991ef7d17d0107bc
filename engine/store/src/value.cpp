/*
 * Narrows stored values to the types the getters return and renders them as text for listings. The
 * as... functions yield nothing unless the variant holds exactly their kind and, for numbers, the
 * value fits the narrower type. describe() accepts every kind, so a number too large for its
 * getter is still shown.
 */
#include "value.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace yb::store_detail {
namespace {

// With a 32-bit int, 2147483647 passes and 2147483648 is refused instead of wrapping to a negative
// number.
bool fitsInt(std::int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Narrowing a finite double beyond float's range is undefined behaviour, so such values are refused.
bool fitsFloat(double v) {
    // Infinity and NaN exist in float too, so they pass; 1e39 is finite but above float's maximum
    // of about 3.4e38 and is refused.
    return !std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, UTF-8 bytes from 0x80 up do not turn negative, so they miss the control
    // character test below and are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f)
                out += fmt::format("\\x{:02x}", c);
            else
                out += static_cast<char>(c);
        }
    }
    return out + '"';
}

// Printing as float gives back the short form: 0.1f is held as the double 0.10000000149011612 but
// shows as 0.1. Values beyond float keep their double form.
std::string realText(double v) {
    if (fitsFloat(v)) return fmt::format("{}", static_cast<float>(v));
    return fmt::format("{}", v);
}

} // namespace

std::optional<int> asInt(const StoredValue& value) {
    const auto* v = std::get_if<std::int64_t>(&value);
    if (!v || !fitsInt(*v)) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<float> asFloat(const StoredValue& value) {
    const auto* v = std::get_if<double>(&value);
    if (!v || !fitsFloat(*v)) return std::nullopt;
    return static_cast<float>(*v);
}

const std::string* asString(const StoredValue& value) {
    // The result points into `value` and is valid only while that variant lives unchanged.
    return std::get_if<std::string>(&value);
}

StoreEntry describe(std::string key, const StoredValue& value) {
    if (const auto* v = std::get_if<std::int64_t>(&value))
        return {std::move(key), StoreKind::Int, fmt::format("{}", *v)};
    if (const auto* v = std::get_if<double>(&value)) return {std::move(key), StoreKind::Float, realText(*v)};
    return {std::move(key), StoreKind::String, quoted(std::get<std::string>(value))};
}

} // namespace yb::store_detail
