// Fonts: finding the face files, baking the atlas with stb_truetype's packer, glyph lookup.
#include "engine/text/font.h"

#include "engine/core/log.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace yb {

// Defined here so that the header needs no stb_truetype; the constructor and destructor of Font
// sit below it because unique_ptr needs the complete type.
struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {

struct FaceFile {
    const char* name;
    const char* package;
};

FaceFile faceFile(FontFace face) {
    switch (face) {
    case FontFace::Rounded: return {"Comfortaa-Regular.ttf", "fonts-comfortaa"};
    case FontFace::RoundedBold: return {"Comfortaa-Bold.ttf", "fonts-comfortaa"};
    case FontFace::Festive: return {"lobster.otf", "fonts-lobster"};
    }
    return {"", ""};
}

// The process-wide font folders, the face files found in them and the faces baked from those.
// Misses are remembered too, so each is reported once.
struct FontShelf {
    // Searched in order, so an earlier folder hides the same file in a later one.
    std::vector<std::filesystem::path> folders{YB_BUILD_FONT_DIR};
    std::map<FontFace, std::optional<std::string>> files;
    // Holds a null pointer for a face that could not be loaded.
    std::map<FontFace, std::shared_ptr<Font>> faces;
};

FontShelf& shelf() {
    static FontShelf s;
    return s;
}

std::string folderList(const std::vector<std::filesystem::path>& folders) {
    std::string list;
    for (const auto& folder : folders) list += (list.empty() ? "" : ", ") + folder.string();
    return list.empty() ? "(none)" : list;
}

// What the atlas holds: printable ASCII, Latin-1 (German umlauts and sharp s) and the
// typographic punctuation that translated texts use.
std::vector<int> bakedCodePoints() {
    std::vector<int> cps;
    // The two ranges leave out 127 to 159, which are control characters without a shape.
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x20AC})
        cps.push_back(c);
    return cps;
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file and an empty one both give an empty vector, which load() treats as one
    // failure.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> findFontFile(FontFace face) {
    const FaceFile f = faceFile(face);
    for (const auto& folder : shelf().folders) {
        std::error_code ec;
        // The error_code form makes a missing or unreadable folder count as a miss instead of
        // throwing, and the search goes on.
        if (std::filesystem::is_regular_file(folder / f.name, ec)) return (folder / f.name).string();
    }
    logError(fmt::format("font file {} is in none of the font folders ({}); the build copies it from the Debian "
                         "package {}",
                         f.name, folderList(shelf().folders), f.package));
    return std::nullopt;
}

} // namespace

void setFontFolders(std::vector<std::filesystem::path> folders) {
    if (folders == shelf().folders) return; // every new world sets them; keep what is baked
    shelf().folders = std::move(folders);
    // Both maps follow from the folder list: a remembered miss or null face left here would hide a
    // file that the new folders do have.
    shelf().files.clear();
    shelf().faces.clear();
    // A missing face is reported now, at start-up, not at the first label drawn in it.
    for (FontFace face : {FontFace::Rounded, FontFace::RoundedBold, FontFace::Festive}) fontFile(face);
}

const std::vector<std::filesystem::path>& fontFolders() { return shelf().folders; }

std::optional<std::string> fontFile(FontFace face) {
    auto& files = shelf().files;
    if (auto it = files.find(face); it != files.end()) return it->second;
    // The result is stored even when it is nullopt, so a second call returns the miss from the map
    // without searching or logging again.
    return files[face] = findFontFile(face);
}

Font::Font() : m_info(std::make_unique<Info>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& file) {
    std::shared_ptr<Font> font(new Font());
    // The bytes stay in the font for its whole life: stbtt_fontinfo keeps a pointer into them, and
    // kerning() still reads through it long after baking.
    font->m_file = readFile(file);
    if (font->m_file.empty()) {
        logError(fmt::format("cannot read font file {}", file));
        return nullptr;
    }
    const unsigned char* data = font->m_file.data();
    // Index 0 picks the first font of a collection file; data that is no font gives a negative
    // offset.
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&font->m_info->font, data, offset)) {
        logError(fmt::format("font file {} is not a TrueType or OpenType font", file));
        return nullptr;
    }
    if (!font->bake()) {
        logError(fmt::format("font file {} has no glyphs to bake", file));
        return nullptr;
    }
    font->setPath(file);
    return font;
}

std::shared_ptr<Font> Font::shared(FontFace face) {
    auto& faces = shelf().faces;
    if (auto it = faces.find(face); it != faces.end()) return it->second;
    auto file = fontFile(face);
    auto font = file ? load(*file) : nullptr;
    // A failure is stored as null, so a missing or broken file is not read again for each label;
    // setFontFolders() with other folders clears it.
    faces[face] = font;
    return font;
}

bool Font::bake() {
    const stbtt_fontinfo& info = m_info->font;
    std::vector<int> cps;
    // Glyph index 0 means the font lacks the character. Leaving it out of the atlas lets glyph()
    // answer with the fallback instead of the font's empty box.
    for (int cp : bakedCodePoints())
        if (stbtt_FindGlyphIndex(&info, cp) != 0) cps.push_back(cp);
    if (cps.empty()) return false;

    // The scale turns font units into pixels so that ascent minus descent spans kBakeSize. With an
    // ascent of 800, a descent of -200 and no gap it is 0.064, giving 51.2, -12.8 and a line
    // advance of 64.
    m_scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_ascent = ascent * m_scale;
    m_descent = descent * m_scale;
    m_lineAdvance = (ascent - descent + gap) * m_scale;

    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    range.font_size = kBakeSize;
    // The range points into `cps` and `packed`, so neither vector may be resized before packing is
    // done.
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();

    // Grow the atlas until every glyph fits (wide script faces need more room).
    const int width = 1024;
    // Tries heights 512, 1024, 2048 and 4096, each with a fresh buffer; a successful pass rewrites
    // the glyph boxes in `packed`.
    for (int height = 512; height <= 4096; height *= 2) {
        std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
        stbtt_pack_context pack{};
        // Stride 0 means rows without gaps. The padding of 2 pixels keeps a glyph's neighbours out
        // of its edge when the texture is sampled with filtering.
        if (!stbtt_PackBegin(&pack, coverage.data(), width, height, 0, 2, nullptr)) return false;
        int ok = stbtt_PackFontRanges(&pack, m_file.data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (!ok) continue;

        m_atlas = std::make_shared<Picture>();
        m_atlas->width = width;
        m_atlas->height = height;
        m_atlas->rgba.resize(coverage.size() * 4);
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            // Colour is white even where coverage is 0, so filtering at a glyph's edge blends in
            // no dark fringe.
            m_atlas->rgba[i * 4 + 0] = m_atlas->rgba[i * 4 + 1] = m_atlas->rgba[i * 4 + 2] = 255;
            m_atlas->rgba[i * 4 + 3] = coverage[i];
        }
        m_atlas->revision = 1;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            // Entry i belongs to cps[i], as the packer fills its output in the order of the code
            // points. Pixel boxes become fractions of the atlas: x0 = 256 in the width of 1024
            // gives u0 = 0.25.
            const stbtt_packedchar& p = packed[i];
            m_glyphs[static_cast<char32_t>(cps[i])] =
                Glyph{p.xoff, p.yoff, p.xoff2, p.yoff2,
                      float(p.x0) / width, float(p.y0) / height, float(p.x1) / width, float(p.y1) / height,
                      p.xadvance};
        }
        auto q = m_glyphs.find(U'?');
        // `cps` was not empty, so there is a first glyph to use when the font has no '?'.
        m_fallback = q != m_glyphs.end() ? q->second : m_glyphs.begin()->second;
        return true;
    }
    return false;
}

const Glyph& Font::glyph(char32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it != m_glyphs.end() ? it->second : m_fallback;
}

float Font::kerning(char32_t left, char32_t right) const {
    // Looked up in the font's own tables in font units, then scaled like the metrics; a pair
    // without kerning gives 0.
    return stbtt_GetCodepointKernAdvance(&m_info->font, static_cast<int>(left), static_cast<int>(right)) * m_scale;
}

} // namespace yb
