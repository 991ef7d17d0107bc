#pragma once
// TrueType/OpenType fonts baked into a glyph atlas. Pure CPU: the atlas is a yb::Picture that
// the renderer uploads like any other texture (white, coverage in alpha).
#include "engine/core/resource.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

// The game's faces, copied by the build from their Debian font packages into its data.
enum class FontFace { Rounded, RoundedBold, Festive }; // Comfortaa, Comfortaa Bold, Lobster Two

// The folders the faces' files are looked for in, the first that has one wins. By default the
// build's; the game sets them from its data roots before it draws anything, so an installed or
// packed copy needs no folder of the machine it was built on. Setting other folders forgets the
// faces found (or missed) so far, and reports any face they lack at once; fonts already handed
// out live on.
void setFontFolders(std::vector<std::filesystem::path> folders);
const std::vector<std::filesystem::path>& fontFolders();

// Where a face's file lives; nullopt when no font folder has it, with an error line naming the
// file and its package the first time.
std::optional<std::string> fontFile(FontFace face);

// One baked glyph, in pixels at the font's bake size. Box offsets are from the pen position on
// the baseline, y down (as the rasteriser gives them); uv in [0, 1] with v down the atlas.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class Font : public Resource {
public:
    // Pixel height of the ascent-to-descent span the glyphs are baked at.
    static constexpr float kBakeSize = 64.0f;

    // Reads and bakes a font file; nullptr with an error line if the file is missing or broken.
    static std::shared_ptr<Font> load(const std::string& file);
    // One shared instance per face for the whole run (baked on first use); nullptr if missing.
    static std::shared_ptr<Font> shared(FontFace face);

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The atlas; shared so materials can hold it while the font lives on.
    const std::shared_ptr<Picture>& atlas() const { return m_atlas; }

    // The glyph for a code point, or the fallback glyph ('?') for one the atlas lacks.
    const Glyph& glyph(char32_t codePoint) const;
    bool hasGlyph(char32_t codePoint) const { return m_glyphs.count(codePoint) > 0; }
    // Extra advance between two code points, in bake-size pixels (usually <= 0).
    float kerning(char32_t left, char32_t right) const;

    // Vertical metrics in bake-size pixels: ascent above the baseline (> 0), descent below it
    // (< 0), and the distance from one baseline to the next.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    float lineAdvance() const { return m_lineAdvance; }

private:
    struct Info;
    Font();
    bool bake();

    std::vector<unsigned char> m_file;
    std::unique_ptr<Info> m_info;
    float m_scale = 1;
    std::shared_ptr<Picture> m_atlas;
    std::map<char32_t, Glyph> m_glyphs;
    Glyph m_fallback;
    float m_ascent = 0, m_descent = 0, m_lineAdvance = 0;
};

} // namespace yb
