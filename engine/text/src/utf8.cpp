/*
 * Decodes UTF-8 in one pass, taking the sequence length from the lead byte and checking the result
 * before storing it. Each round consumes at least one byte, so malformed input cannot stall it.
 */
#include "engine/text/layout.h"

namespace yb {

std::u32string decodeUtf8(std::string_view s) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte: 0xC3 0xBC gives 3, then 3 * 64 +
        // 0x3C = 0xFC.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        std::size_t j = 1;
        for (; j <= std::size_t(extra); ++j) {
            if (i + j >= s.size() || (static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        }
        if (j <= std::size_t(extra)) {
            // A cut-off sequence: replace what was read, resume at the byte that broke it.
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        // The smallest value each length may encode; 0xC0 0x80 decodes to 0, below 0x80, and is
        // replaced, as are surrogates.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        bool valid = cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        i += j;
    }
    return out;
}

} // namespace yb
