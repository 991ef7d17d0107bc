// Scenes from files: the build's list, loading through the world, creation after assembly.
#include "fixture.h"

#include "engine/data/file_scenes.h"

namespace yb::test {
namespace {

// Gives the world a FileScenes over the test's resource cache and points the static journal of
// Everything at a vector of this fixture, so creation order can be read afterwards.
class Scenes : public DataTest {
protected:
    Scenes() {
        world->setSceneSource(std::make_unique<FileScenes>(resources()));
        Everything::journal = &journal;
    }
    // A destructor body runs before the members go, so the static pointer is cleared while the
    // vector still exists and cannot dangle into the next test.
    ~Scenes() override { Everything::journal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(Scenes, NamesFollowTheBuildList) {
    write("scenes/build.json", R"(["menu_start", "menu_levels", "game_Tetris"])");
    EXPECT_EQ(world->sceneSource()->names(), (std::vector<std::string>{"menu_start", "menu_levels", "game_Tetris"}));
}

TEST_F(Scenes, ABrokenOrMissingBuildListIsAnErrorAndEmpty) {
    EXPECT_TRUE(world->sceneSource()->names().empty());
    write("scenes/build.json", R"(["menu_start", 3])");
    // The wrong entry is skipped and the good name before it kept. The list is read again after
    // the first failure, hence one error for each of the two names() calls.
    EXPECT_EQ(world->sceneSource()->names(), (std::vector<std::string>{"menu_start"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "scenes/build.json: expected a JSON array of scene names");
}

TEST_F(Scenes, LoadingCreatesInFileOrderWithReferencesAlreadyResolved) {
    write("scenes/menu_start.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Everything", "m_go": {"ref": "Second"}}]},
        {"name": "Second", "components": [{"type": "Everything", "m_go": {"ref": "First"}}],
         "children": [{"name": "Kid", "components": [{"type": "Everything"}]}]}]})");
    EXPECT_TRUE(world->sceneSource()->has("menu_start"));
    EXPECT_FALSE(world->sceneSource()->has("menu_nope"));
    world->loadScene("menu_start");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(world->sceneName(), "menu_start");
    // Entries read as object:referenced object. First can already name Second, which stands later
    // in the file, so every object exists before the first creation callback runs; Kid has no
    // reference and gives a dash.
    EXPECT_EQ(journal, (std::vector<std::string>{"First:Second", "Second:First", "Kid:-"}));
    ASSERT_NE(world->find("Second/Kid"), nullptr);
    EXPECT_TRUE(world->find("Second/Kid")->activeInHierarchy());
}

TEST_F(Scenes, SceneNamesOutsideTheDataFoldersAreRefused) {
    write("outside.json", R"({"objects": [{"name": "Outside", "components": [{"type": "Everything"}]}]})");
    for (const std::string& name : {std::string("../outside"), (root / "outside").string()}) {
        SCOPED_TRACE(name);
        errors.clear();
        world->loadScene(name);
        EXPECT_TRUE(world->roots().empty());
        // Asserted before errors[0] is read; more than one line is allowed here.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("is refused"), std::string::npos) << errors[0];
    }
}

TEST_F(Scenes, ABrokenSceneFileLeavesAnEmptySceneAndAnErrorLine) {
    write("scenes/bad.json", "{\"objects\": [}");
    world->loadScene("bad");
    EXPECT_TRUE(world->roots().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("scenes/bad.json: broken JSON", 0), 0u);
}

} // namespace
} // namespace yb::test
