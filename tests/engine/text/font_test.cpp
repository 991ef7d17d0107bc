#include "engine/core/log.h"
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yb {
namespace {

std::vector<std::string> captureErrors(auto&& fn) {
    std::vector<std::string> errors;
    LogSink old = setLogSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    fn();
    setLogSink(old);
    return errors;
}

class FaceTest : public ::testing::TestWithParam<FontFace> {};

TEST_P(FaceTest, BakesLatinAndGermanGlyphsIntoAnAtlasWithInk) {
    auto font = Font::shared(GetParam());
    ASSERT_NE(font, nullptr);
    const Picture& atlas = *font->atlas();
    ASSERT_GT(atlas.width, 0);
    ASSERT_EQ(atlas.rgba.size(), std::size_t(atlas.width) * atlas.height * 4);
    for (char32_t cp : {U'A', U'z', U'0', U'\u00e4', U'\u00f6', U'\u00fc', U'\u00df', U'\u00c4'})
        EXPECT_TRUE(font->hasGlyph(cp)) << std::uint32_t(cp);
    EXPECT_GT(font->ascent(), 0);
    EXPECT_LT(font->descent(), 0);
    EXPECT_NEAR(font->ascent() - font->descent(), Font::kBakeSize, 0.5);

    // The 'W' rectangle of the atlas holds ink, and its coverage is white.
    const Glyph& w = font->glyph(U'W');
    int inked = 0;
    for (int y = int(w.v0 * atlas.height); y < int(w.v1 * atlas.height); ++y)
        for (int x = int(w.u0 * atlas.width); x < int(w.u1 * atlas.width); ++x) {
            std::size_t i = (std::size_t(y) * atlas.width + x) * 4;
            inked += atlas.rgba[i + 3] > 128;
            EXPECT_EQ(atlas.rgba[i], 255);
        }
    EXPECT_GT(inked, 50);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest,
                         ::testing::Values(FontFace::Rounded, FontFace::RoundedBold, FontFace::Festive));

TEST(Font, FacesAreLookedUpInTheFontFoldersInOrder) {
    const auto built = fontFile(FontFace::Festive);
    ASSERT_TRUE(built);
    const std::filesystem::path folder = std::filesystem::path(*built).parent_path();

    setFontFolders({"/no/such/fonts", folder});
    EXPECT_EQ(fontFile(FontFace::Festive), built);
    setFontFolders({"/no/such/fonts"});
    const auto errors = captureErrors([] { EXPECT_FALSE(fontFile(FontFace::Festive)); });
    setFontFolders({folder});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lobster.otf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/no/such/fonts"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("fonts-lobster"), std::string::npos) << errors[0];
}

TEST(Font, SharedFacesAreBakedOnce) {
    EXPECT_EQ(Font::shared(FontFace::Rounded), Font::shared(FontFace::Rounded));
}

TEST(Font, UnknownCodePointUsesTheQuestionMark) {
    auto font = Font::shared(FontFace::Rounded);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->hasGlyph(U'\u4e2d'));
    EXPECT_EQ(font->glyph(U'\u4e2d').u0, font->glyph(U'?').u0);
}

TEST(Font, MissingOrBrokenFilesAreErrorsNotCrashes) {
    auto dir = std::filesystem::temp_directory_path() / "yb_font_test";
    std::filesystem::create_directories(dir);
    auto garbage = dir / "garbage.ttf";
    std::ofstream(garbage) << "this is not a font, just some words that go on for a while";
    auto empty = dir / "empty.ttf";
    std::ofstream{empty};

    for (auto path : {dir / "nowhere.ttf", garbage, empty}) {
        std::shared_ptr<Font> font;
        auto errors = captureErrors([&] { font = Font::load(path.string()); });
        EXPECT_EQ(font, nullptr) << path;
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace yb
