/*
 * Resolves UI font names to faces and measures label text with the resulting font. measure() goes
 * through uiFontFace(), which adds a fallback and an error line to the plain lookup in
 * fontFaceNamed().
 */
#include "engine/core/log.h"
#include "engine/passes/passes.h"
#include "engine/text/layout.h"

#include <fmt/format.h>
#include <set>
#include <string>
#include <utility>

namespace yb {

std::optional<FontFace> fontFaceNamed(std::string_view name) {
    static const std::pair<std::string_view, FontFace> kNames[] = {
        {"Rounded", FontFace::Rounded},         {"Comfortaa", FontFace::Rounded},
        {"RoundedBold", FontFace::RoundedBold}, {"Comfortaa Bold", FontFace::RoundedBold},
        {"ComfortaaBold", FontFace::RoundedBold}, {"Festive", FontFace::Festive},
        {"Lobster", FontFace::Festive},         {"Lobster Two", FontFace::Festive},
        {"LobsterTwo", FontFace::Festive},
    };
    // The match is exact, including case and spaces.
    for (const auto& [n, face] : kNames)
        if (n == name) return face;
    return std::nullopt;
}

FontFace uiFontFace(std::string_view name) {
    if (auto face = fontFaceNamed(name)) return *face;
    // Static, so a name is reported once per run, however many labels or worlds use it.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        logError(fmt::format("unknown UI font \"{}\"; drawing it in the rounded face", name));
    return FontFace::Rounded;
}

glm::vec2 FontTextMeasure::measure(std::string_view text, std::string_view font, float size) const {
    auto f = Font::shared(uiFontFace(font));
    // Without a font the approximation gets the original name and size.
    if (!f) return m_approx.measure(text, font, size);
    TextStyle style;
    style.size = size;
    // Only the size differs from the default TextStyle.
    const TextLayout layout = layoutText(*f, text, style);
    return {layout.width, layout.height};
}

} // namespace yb
