/*
 * Translates between Key values and their text names through one table indexed by the enumerator's
 * value. keyName indexes it directly and keyFromName searches it, so the two agree as long as the
 * table keeps the enumerators' order.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

namespace yb {
namespace {

// In the order of the Key enumerators.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A",          "B",        "C",         "D",       "E",         "F",      "G",      "H",
    "I",          "J",        "K",         "L",       "M",         "N",      "O",      "P",
    "Q",          "R",        "S",         "T",       "U",         "V",      "W",      "X",
    "Y",          "Z",        "0",         "1",       "2",         "3",      "4",      "5",
    "6",          "7",        "8",         "9",       "F1",        "F2",     "F3",     "F4",
    "F5",         "F6",       "F7",        "F8",      "F9",        "F10",    "F11",    "F12",
    "Escape",     "Return",   "Space",     "Tab",     "Backspace", "Delete", "Insert", "Home",
    "End",        "PageUp",   "PageDown",  "Left",    "Right",     "Up",     "Down",   "LeftShift",
    "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
};

// The four-iterator std::equal also compares lengths, so "F1" does not match "F10". The casts
// matter because std::tolower is undefined for negative char values other than EOF.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // A value past the table gives an empty view instead of reading out of bounds.
    return i < kKeyCount ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        // Case is ignored, so "leftshift" finds LeftShift.
        if (equalIgnoringCase(kKeyNames[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

} // namespace yb
