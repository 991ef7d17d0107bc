// The resource cache: lookup over roots, sharing, unloading, and the built-in file kinds.
#include "fixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace yb::test {
namespace {

TEST_F(DataTest, TextKeepsEveryByteIncludingCrLf) {
    // Mixes a tab, CRLF, an empty line and a two-byte UTF-8 letter, and ends without a newline, so
    // newline translation or trimming would show. The space after \xa4 also ends the hex escape,
    // which would otherwise take in the e.
    const std::string bytes = "Tetris\tDrop\r\nline two\r\n\r\n\xc3\xa4 end";
    write("resources/tutorial/Tetris.txt", bytes);
    auto text = resources().load<TextResource>("tutorial/Tetris");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, bytes);
    EXPECT_EQ(text->path(), "tutorial/Tetris");
}

TEST_F(DataTest, PngDecodesToRgbaRowsFromTheTop) {
    // 2 x 2: red, green / blue, half-transparent white.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // stbi_write_png opens the file but creates no folders, so the directory has to exist first.
    std::filesystem::create_directories(root / "resources/games_thumbnail");
    // The last argument is the row stride in bytes: 2 pixels of 4 channels make 8.
    ASSERT_TRUE(stbi_write_png((root / "resources/games_thumbnail/Tetris.png").c_str(), 2, 2, 4, pixels, 8));
    auto pic = resources().load<Picture>("games_thumbnail/Tetris");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 2);
    EXPECT_EQ(pic->height, 2);
    // The white pixel has to come back as 255, 255, 255, 128: colour is not multiplied by alpha.
    EXPECT_EQ(pic->pixels(), std::vector<std::uint8_t>(std::begin(pixels), std::end(pixels)));
}

// Only the header is read at load; pixels whose data turns out damaged are reported when first
// wanted, once, and the picture stays without pixels (drawn as no picture).
TEST_F(DataTest, PixelsAreDecodedWhenFirstWantedAndADamagedBodyIsReportedThen) {
    std::vector<unsigned char> noise(64 * 64 * 4);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 7919 % 251);
    std::filesystem::create_directories(root / "resources");
    ASSERT_TRUE(stbi_write_png((root / "resources/cut.png").c_str(), 64, 64, 4, noise.data(), 64 * 4));
    const auto size = std::filesystem::file_size(root / "resources/cut.png");
    // A PNG keeps its size in a header at the very front, so half the file still gives 64 x 64
    // while the compressed rows end early.
    std::filesystem::resize_file(root / "resources/cut.png", size / 2);
    auto pic = resources().load<Picture>("cut");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 64);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(pic->pixels().empty());
    // The failed decode is remembered: without that, this second call would add a second error
    // line.
    EXPECT_TRUE(pic->pixels().empty());
    ASSERT_EQ(errors.size(), 1u);
    // rfind(prefix, 0) can match only at position 0, so this is a starts-with check that leaves
    // the text after the prefix open.
    EXPECT_EQ(errors[0].rfind("resources/cut.png: not a readable picture", 0), 0u) << errors[0];
}

TEST_F(DataTest, MissingOrBrokenResourcesAreAnErrorAndEmpty) {
    // Unlike the cut picture above, this has no readable header, so load() itself fails and hands
    // back nothing.
    write("resources/broken.png", "not a png at all");
    EXPECT_FALSE(resources().load<Picture>("broken"));
    EXPECT_FALSE(resources().load<Picture>("absent"));
    EXPECT_FALSE(resources().load<Template>("absent"));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("resources/broken.png: not a readable picture", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Picture 'absent' not found in resources/", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("Template 'absent' not found in templates/", 0), 0u) << errors[2];
    // A failed load leaves no entry behind, neither for the broken file nor for the absent ones.
    EXPECT_EQ(resources().cachedCount(), 0u);
}

// Each name would reach the file outside the resources folder if it were followed.
TEST_F(DataTest, NamesOutsideTheDataFoldersAreRefused) {
    // The file must exist where the names lead; otherwise findFile() would come back empty even if
    // nothing were refused.
    write("outside.txt", "not a resource");
    write("resources/inner/kept.txt", "a resource");
    // The absolute name matters because joining an absolute path with the / of std::filesystem
    // drops the folder in front of it.
    const std::string names[] = {"../outside", "inner/../../outside", (root / "outside").string()};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        errors.clear();
        EXPECT_FALSE(resources().load<TextResource>(name));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is refused"), std::string::npos) << errors[0];
        EXPECT_FALSE(resources().findFile("resources", name, ".txt"));
    }
    // Drops whatever the last findFile() call may have logged, so the count below belongs to the
    // scene alone.
    errors.clear();
    auto roots = scene(R"({"objects": [{"name": "A", "components": [{"type": "Everything", "m_text": {"resource": "../outside"}}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("m_text"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("is refused"), std::string::npos) << errors[0];
    // A refused field does not cost the object: the scene is still built and only this handle
    // stays empty.
    EXPECT_FALSE(roots[0]->getComponent<Everything>()->m_text);
    EXPECT_EQ(resources().load<TextResource>("inner/kept")->text, "a resource");
}

TEST_F(DataTest, EarlierRootsWinAndLaterOnesFillGaps) {
    auto second = root / "generated";
    resources().setRoots({root, second});
    write("resources/a.txt", "source");
    write("generated/resources/a.txt", "generated");
    write("generated/resources/b.txt", "only generated");
    EXPECT_EQ(resources().load<TextResource>("a")->text, "source");
    EXPECT_EQ(resources().load<TextResource>("b")->text, "only generated");
}

TEST_F(DataTest, OneInstancePerPathUntilNothingHoldsIt) {
    write("resources/LevelOrder.txt", "Tetris\nDrop\n");
    write("resources/pic.png", "");
    auto a = resources().load<TextResource>("LevelOrder");
    auto b = resources().load<TextResource>("LevelOrder");
    EXPECT_EQ(a.get(), b.get());
    auto roots = scene(R"({"objects": [{"name": "A", "components": [{"type": "Everything", "m_text": {"resource": "LevelOrder"}}]}]})");
    EXPECT_EQ(roots[0]->getComponent<Everything>()->m_text.get(), a.get());

    // The result counts the entries dropped. Here a, b and the field in the scene all hold the
    // text, so nothing goes.
    EXPECT_EQ(resources().unloadUnused(), 0u);
    a = {};
    b = {};
    EXPECT_EQ(resources().unloadUnused(), 0u); // the scene still holds it
    world->destroy(*roots[0]);
    EXPECT_EQ(resources().unloadUnused(), 1u);
    EXPECT_EQ(resources().cachedCount(), 0u);
}

TEST_F(DataTest, UnloadingATemplateFreesWhatOnlyItHeld) {
    write("resources/notes.txt", "x");
    write("templates/card.json", R"({"name": "card", "components": [{"type": "Everything", "m_text": {"resource": "notes"}}]})");
    auto card = resources().load<Template>("card");
    EXPECT_EQ(resources().cachedCount(), 2u);
    card = {};
    // notes is unused only once card is gone, so looking at each entry just once could return 1 if
    // notes came first.
    EXPECT_EQ(resources().unloadUnused(), 2u);
}

// A kind of resource another module would add (an audio clip, a font).
class Recipe : public Resource {
public:
    std::string body;
};

TEST_F(DataTest, ModulesAddLoadersForTheirOwnKinds) {
    // load<Recipe>() is matched to this entry by its typeid. Both extensions have to be tried in
    // the folder given last, since bell exists only as .rcp and empty only as .recipe.
    resources().addLoader({typeid(Recipe), "Recipe", {".recipe", ".rcp"},
                           [](const LoadRequest& req, std::string& error) -> std::shared_ptr<Resource> {
                               auto bytes = readFileBytes(req.file);
                               // The check for a failed read stands first, so bytes is
                               // dereferenced only when it holds something.
                               if (!bytes || bytes->empty()) {
                                   // Returning null with error set makes load() report this text
                                   // unchanged. The label is folder, name and the extension found,
                                   // here audio/empty.recipe.
                                   error = req.label + ": empty recipe";
                                   return nullptr;
                               }
                               auto r = std::make_shared<Recipe>();
                               r->body = *bytes;
                               return r;
                           },
                           "audio"});
    write("audio/bell.rcp", "sine 440");
    write("audio/empty.recipe", "");
    auto bell = resources().load<Recipe>("bell");
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->body, "sine 440");
    EXPECT_FALSE(resources().load<Recipe>("empty"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "audio/empty.recipe: empty recipe");
}

} // namespace
} // namespace yb::test
