/*
 * Checks that fonts are baked into an atlas with usable glyphs, and that faces are looked up in a
 * list of folders. The first tests use the folders set by the build, while the FontFolders fixture
 * swaps in its own and puts the old ones back. That list is shared by the whole process, so a test
 * that changed it without restoring it would affect those after it. A font that cannot be loaded
 * must give a null pointer and an error line naming the file.
 */
#include "engine/core/log.h"
#include "engine/text/font.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yb {
namespace {

// Runs fn with a sink that keeps error lines and drops the rest. The sink refers to the local
// list, so the previous one is put back before the list is returned.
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
    // Four bytes per pixel. The loops below index into this buffer, so a wrong size ends the test
    // here.
    ASSERT_EQ(atlas.rgba.size(), std::size_t(atlas.width) * atlas.height * 4);
    for (char32_t cp : {U'A', U'z', U'0', U'\u00e4', U'\u00f6', U'\u00fc', U'\u00df', U'\u00c4'})
        EXPECT_TRUE(font->hasGlyph(cp)) << std::uint32_t(cp);
    EXPECT_GT(font->ascent(), 0);
    EXPECT_LT(font->descent(), 0);
    // The descent is negative, so subtracting it adds the part below the baseline to the part
    // above.
    EXPECT_NEAR(font->ascent() - font->descent(), Font::kBakeSize, 0.5);

    // The 'W' rectangle of the atlas holds ink, and its coverage is white.
    const Glyph& w = font->glyph(U'W');
    int inked = 0;
    // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives pixels: 0.25 in
    // an atlas 512 wide is column 128.
    for (int y = int(w.v0 * atlas.height); y < int(w.v1 * atlas.height); ++y)
        for (int x = int(w.u0 * atlas.width); x < int(w.u1 * atlas.width); ++x) {
            // Rows lie one after another. With a width of 512, the pixel at x = 3, y = 2 starts at
            // byte (2 * 512 + 3) * 4 = 4108, and its alpha is three bytes further.
            std::size_t i = (std::size_t(y) * atlas.width + x) * 4;
            inked += atlas.rgba[i + 3] > 128;
            // Holds for pixels without ink too, since the coverage is in the alpha channel alone.
            EXPECT_EQ(atlas.rgba[i], 255);
        }
    EXPECT_GT(inked, 50);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest,
                         ::testing::Values(FontFace::Rounded, FontFace::RoundedBold, FontFace::Festive));

TEST(Font, SharedFacesAreBakedOnce) {
    // Compares pointers: both calls must hand out the same font object.
    EXPECT_EQ(Font::shared(FontFace::Rounded), Font::shared(FontFace::Rounded));
}

TEST(Font, UnknownCodePointUsesTheQuestionMark) {
    auto font = Font::shared(FontFace::Rounded);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->hasGlyph(U'\u4e2d'));
    // Equal left edges in the atlas mean that both code points share one glyph rectangle, although
    // hasGlyph still denies the unknown one.
    EXPECT_EQ(font->glyph(U'\u4e2d').u0, font->glyph(U'?').u0);
}

TEST(Font, MissingOrBrokenFilesAreErrorsNotCrashes) {
    auto dir = std::filesystem::temp_directory_path() / "yb_font_test";
    std::filesystem::create_directories(dir);
    auto garbage = dir / "garbage.ttf";
    std::ofstream(garbage) << "this is not a font, just some words that go on for a while";
    auto empty = dir / "empty.ttf";
    // The braces matter: with parentheses this line would declare a variable called empty and
    // create no file.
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

// Points the faces at folders of its own for one test, and back at the build's after it.
class FontFolders : public ::testing::Test {
protected:
    // Creates the parent folder as well, which the tests then fill as they need.
    void SetUp() override { std::filesystem::create_directories(dir / "empty"); }
    void TearDown() override {
        setFontFolders(build);
        std::filesystem::remove_all(dir);
    }
    // Read while the fixture is being constructed, before a test can change the folders, so
    // TearDown can restore them.
    const std::vector<std::filesystem::path> build = fontFolders();
    // One folder per test and process: CTest runs this fixture's tests at the same time, and
    // other builds' runs may share the machine's temporary folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        fmt::format("yb_font_folders_{}_{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(), getpid());
};

TEST_F(FontFolders, EachFaceComesFromTheFirstFolderThatHasIt) {
    ASSERT_EQ(build.size(), 1u);
    std::filesystem::create_directories(dir / "copy");
    std::filesystem::copy_file(build[0] / "Comfortaa-Regular.ttf", dir / "copy" / "Comfortaa-Regular.ttf");
    // The empty folder is passed over. The copy holds only the regular face, so that one is taken
    // from there, while the festive face is found in the build's folder. A font shared earlier
    // from the build's folder must not be handed out again.
    setFontFolders({dir / "empty", dir / "copy", build[0]});

    auto rounded = Font::shared(FontFace::Rounded);
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->path(), (dir / "copy" / "Comfortaa-Regular.ttf").string());
    auto festive = Font::shared(FontFace::Festive);
    ASSERT_NE(festive, nullptr);
    EXPECT_EQ(festive->path(), (build[0] / "lobster.otf").string());
}

TEST_F(FontFolders, AMissingFaceIsOneErrorLineNamingItsFileAndPackage) {
    // Holding this pointer keeps the font alive while the folders change.
    auto before = Font::shared(FontFace::Rounded);
    ASSERT_NE(before, nullptr);
    struct Case {
        FontFace face;
        const char* file;
        const char* package;
    };
    const Case cases[] = {{FontFace::Rounded, "Comfortaa-Regular.ttf", "fonts-comfortaa"},
                          {FontFace::RoundedBold, "Comfortaa-Bold.ttf", "fonts-comfortaa"},
                          {FontFace::Festive, "lobster.otf", "fonts-lobster"}};
    // The lines come when the folders are set; asking for the faces after that adds none.
    auto errors = captureErrors([&] {
        setFontFolders({dir / "empty"});
        for (const Case& c : cases) {
            // Asked twice, because a failed face must not be tried and reported again.
            EXPECT_EQ(Font::shared(c.face), nullptr) << c.file;
            EXPECT_EQ(Font::shared(c.face), nullptr) << c.file;
            EXPECT_EQ(fontFile(c.face), std::nullopt) << c.file;
        }
    });
    // The loop below pairs each line with the case of the same index, so the count has to match
    // and the errors must follow the order of the cases.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (std::size_t i = 0; i < errors.size(); ++i)
        for (std::string part : {std::string(cases[i].file), std::string(cases[i].package), (dir / "empty").string()})
            EXPECT_NE(errors[i].find(part), std::string::npos) << errors[i];
    // A font handed out before the folders changed is still whole.
    EXPECT_TRUE(before->hasGlyph(U'A'));
    EXPECT_GT(before->atlas()->width, 0);
}

} // namespace
} // namespace yb
