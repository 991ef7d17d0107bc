#include "shell/loading_screen.h"

#include "engine/data/resources.h"
#include "shell/register.h"
#include "shell/sound_manager.h"

#include "../engine/core/probe.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace yb {
namespace {

using State = LoadingScreen::LoadingState;

// Scenes made of one object named after the scene.
class NamedScenes : public SceneSource {
public:
    bool has(std::string_view name) const override { return name != "nowhere"; }
    std::vector<std::string> names() const override { return {"first"}; }
    bool build(World& world, std::string_view name) override {
        // The object carries the scene's name, so finding an object of that name shows that the
        // scene was really built.
        world.bringToLife(world.createObject(std::string(name), nullptr, false));
        return true;
    }
};

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is static: a test that stopped in the middle of a load would otherwise hand
        // its phase to the next one.
        LoadingScreen::s_eLoadingState = State::Finished;
        world.setSceneSource(std::make_unique<NamedScenes>());
        world.loadScene("first");
        // The objects are made without being brought to life, so the overlay, panel and speed are
        // in place before any start-up code of the screen runs.
        auto& root = world.createObject("LoadingScreen", nullptr, false);
        auto& overlay = world.createObject("Overlay", &root.transform(), false);
        overlay.setActive(false);
        auto& panel = overlay.addComponent<UiPanel>();
        screen = &root.addComponent<LoadingScreen>();
        screen->m_goUIRoot = &overlay;
        screen->m_uiPanel = &panel;
        // The fade moves by this much per frame: 0.25 gives full alpha after four frames.
        screen->m_fSpeedMultiplier = 0.25f;
        world.bringToLife(root);
        panel.setAlpha(0.0f);
    }
    void TearDown() override { LoadingScreen::s_eLoadingState = State::Finished; }
    void frame() { world.frame(1.0f / 60.0f); }
    float alpha() const { return screen->m_uiPanel->alpha(); }
    void runUntilFinished() {
        // The limit of 100 frames turns a stuck load into a failed assertion instead of an endless
        // loop. That assertion leaves only this helper; the calling test carries on.
        for (int i = 0; i < 100 && LoadingScreen::s_eLoadingState != State::Finished; ++i)
            frame();
        ASSERT_EQ(State::Finished, LoadingScreen::s_eLoadingState);
    }

    World world;
    LoadingScreen* screen = nullptr;
};

TEST_F(LoadingScreenTest, FadesInStepByStepLoadsThenFadesOut) {
    screen->load("menu_start");
    EXPECT_TRUE(screen->m_goUIRoot->activeSelf());
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
        frame();
        EXPECT_FLOAT_EQ(expected, alpha());
        EXPECT_EQ(State::FadingIn, LoadingScreen::s_eLoadingState);
    }
    // Full alpha was reached in frame four, but the state changes only in frame five, and the
    // engine load waits for frame six.
    frame();
    EXPECT_EQ(State::Loading, LoadingScreen::s_eLoadingState);
    EXPECT_FALSE(screen->m_sequenceLoader);
    frame();
    EXPECT_TRUE(screen->m_sequenceLoader) << "the engine load starts in the sixth frame";
    EXPECT_EQ("first", world.sceneName());
    frame(); // the engine completes the load at the end of this frame
    EXPECT_EQ("menu_start", world.sceneName());
    frame();
    EXPECT_EQ(State::LoadingFinished, LoadingScreen::s_eLoadingState);
    EXPECT_EQ("menu_start", screen->m_strLoadScene);
    frame();
    EXPECT_EQ(State::FadingOut, LoadingScreen::s_eLoadingState);
    runUntilFinished();
    EXPECT_FLOAT_EQ(0.0f, alpha());
    EXPECT_FALSE(screen->m_goUIRoot->activeSelf());
    EXPECT_EQ("first", screen->m_strSceneBack.value_or("?")) << "back leads to the scene that was left";
    EXPECT_EQ(screen, LoadingScreen::instance()) << "it survived the load";
}

// The back target goes from "first" to "menu_levels" with the second load. The third load leaves
// and enters the same scene, and storing that one would make back lead nowhere.
TEST_F(LoadingScreenTest, ReloadingTheCurrentSceneKeepsTheBackTarget) {
    screen->load("menu_levels");
    runUntilFinished();
    screen->load("game_tetris");
    runUntilFinished();
    screen->load("game_tetris");
    runUntilFinished();
    EXPECT_EQ("menu_levels", screen->m_strSceneBack.value_or("?"));
    EXPECT_NE(nullptr, world.find("game_tetris")) << "the scene was built anew";
}

TEST_F(LoadingScreenTest, ALoadDuringALoadRestartsAndOnlyTheLastCallbackRuns) {
    std::vector<std::string> calls;
    screen->load("menu_levels", [&] { calls.push_back("levels"); });
    // Four frames of fading, one to enter Loading and one to start the engine load.
    for (int i = 0; i < 6; ++i)
        frame(); // the engine load is under way
    screen->load("menu_leaderboard", [&] { calls.push_back("leaderboard"); });
    // The state is back at FadingIn at once, before another frame has run.
    EXPECT_EQ(State::FadingIn, LoadingScreen::s_eLoadingState);
    runUntilFinished();
    EXPECT_EQ(std::vector<std::string>{"leaderboard"}, calls);
    EXPECT_EQ("menu_leaderboard", world.sceneName());
}

TEST_F(LoadingScreenTest, InstantLoadSkipsTheFadeInAndTheBackTarget) {
    screen->loadInstant("menu_levels");
    EXPECT_EQ("menu_levels", world.sceneName());
    // No frame has run since the call: the scene is already built and only the fade-out is left.
    EXPECT_EQ(State::FadingOut, LoadingScreen::s_eLoadingState);
    EXPECT_FALSE(screen->m_strSceneBack.has_value());
}

TEST_F(LoadingScreenTest, LoadNextAsksForTheStartMenu) {
    world.createObject("boot").addComponent<LoadNext>();
    frame();
    EXPECT_EQ(State::FadingIn, LoadingScreen::s_eLoadingState);
    EXPECT_EQ("menu_start", screen->m_strLoadScene);
}

// A run started at a later scene meets the services first through instance(): they are found
// from their templates without an error line, the loading screen alive so that it can load.
TEST(ServiceSingletons, ComeToLifeFromTheirTemplatesWhateverTheStartScene) {
    // The templates name their components by type, so the types must be registered before a
    // template is loaded.
    registerShellComponents();
    test::LogCapture log;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / fmt::format("yb-singletons-{}", ::getpid());
    std::filesystem::create_directories(root / "templates");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(root / "templates/LoadingScreen.json")
        << R"({"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "m_fSpeedMultiplier": 0.5}]})";
    std::ofstream(root / "templates/SoundManager.json")
        << R"({"name": "SoundManager", "components": [{"type": "SoundManager"}]})";
    {
        World world;
        world.service<Resources>().setRoots({root});
        world.setSceneSource(std::make_unique<NamedScenes>());
        world.loadScene("menu_leaderboard");
        LoadingScreen* screen = LoadingScreen::instance();
        SoundManager* sound = SoundManager::instance();
        ASSERT_TRUE(screen && sound);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        EXPECT_FALSE(screen->object().isPrototype()) << "a live clone, not the template itself";
        EXPECT_TRUE(sound->object().isPrototype()) << "used as loaded";
        EXPECT_EQ(0.5f, screen->m_fSpeedMultiplier);

        screen->load("game_whack");
        for (int i = 0; i < 60 && LoadingScreen::s_eLoadingState != State::Finished; ++i)
            world.frame(1.0f / 60.0f);
        EXPECT_EQ("game_whack", world.sceneName()) << "its frame step runs the load";
        EXPECT_EQ(screen, LoadingScreen::instance()) << "kept across the load";
        EXPECT_EQ(sound, SoundManager::instance());
    }
    // This test has no fixture to reset the static state. The world is gone by now, and the
    // directory can go too.
    LoadingScreen::s_eLoadingState = State::Finished;
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace yb
