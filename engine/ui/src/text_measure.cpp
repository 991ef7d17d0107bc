#include "engine/ui/text_measure.h"

#include <algorithm>
#include <string_view>

namespace yb {

std::unique_ptr<TextMeasure> TextMeasure::makeService() { return std::make_unique<ApproxTextMeasure>(); }

namespace {

// Advance of one character as a share of the line height, by rough class.
float advance(unsigned char c) {
    if (c == ' ') return 0.28f;
    if (std::string_view("il.,:;'|!1").find(char(c)) != std::string_view::npos) return 0.28f;
    if (std::string_view("mwMW@").find(char(c)) != std::string_view::npos) return 0.85f;
    if (c >= 'A' && c <= 'Z') return 0.66f;
    if (c >= '0' && c <= '9') return 0.56f;
    return 0.52f; // lower case, punctuation, and every non-ASCII character (one per code point)
}

} // namespace

glm::vec2 ApproxTextMeasure::measure(std::string_view text, std::string_view, float size) const {
    float widest = 0, line = 0;
    int lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) { // skip UTF-8 continuation bytes
            line += advance(c) * size;
        }
    }
    return {std::max(widest, line), float(lines) * size};
}

} // namespace yb
