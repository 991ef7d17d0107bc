/*
 * Builds the scene that game mode tests play in and steps it frame by frame. Component types are
 * registered once per suite; SetUp then resets the static state that outlives a world and fills a
 * new one. A test normally calls makeGame, then startThroughMenu, then run or pressBack, and looks
 * at the hook counts, the log lines or the loading screen. TearDown puts the log and the loading
 * state back for the next test.
 */
#pragma once
// A game scene in a test world: the day table (day d plays GameKey d-1), a loading screen, the
// sound manager, an in-memory store and the real in-game menu template. Frames are 1/60 s.
#include "../shell/day_table.h"
#include "engine/core.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/register.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/game_score_manager.h"
#include "gamemode/register.h"
#include "shell/loading_screen.h"
#include "shell/register.h"
#include "shell/sound_manager.h"
#include "toolkit/register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace yb::test {

// Scenes made of one object named after the scene.
class NamedScenes : public SceneSource {
public:
    // Accepts every name, so a game may ask for any scene without one being listed.
    bool has(std::string_view) const override { return true; }
    std::vector<std::string> names() const override { return {"game_test"}; }
    bool build(World& world, std::string_view name) override {
        // The object is created dormant and brought to life as a separate step, as in makeGame.
        world.bringToLife(world.createObject(std::string(name), nullptr, false));
        return true;
    }
};

// Counts the calls of every hook, to tell which ran and how often.
class CountingMode : public GameModeHighscore {
    YB_COMPONENT(CountingMode)
public:
    int inits = 0, starts = 0, games = 0, finishes = 0, pauses = 0, leaves = 0;
    // Here and in gameUpdate the base runs first and the count follows. The start, finish and
    // paused hooks only count and leave out the base behaviour.
    void initGame() override {
        GameModeHighscore::initGame();
        ++inits;
    }
    void startUpdate() override { ++starts; }
    void gameUpdate() override {
        GameModeHighscore::gameUpdate();
        ++games;
    }
    void finishUpdate() override { ++finishes; }
    void pausedUpdate() override { ++pauses; }
    void buttonFinishGame() override {
        // Counted before the base call, so the count already includes this call while the base
        // runs.
        ++leaves;
        GameModeHighscore::buttonFinishGame();
    }
};

class GameSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerUiComponents();
        registerToolkitComponents();
        registerShellComponents();
        registerGameModeComponents();
    }
    void SetUp() override {
        // Keeps a value set in the shell that runs the tests from reaching the game.
        unsetenv(kAdAppIdVariable);
        // Errors go to one list and all other levels to the other, so a test can check for errors
        // alone. The sink holds `this`, so it must be replaced before the fixture is destroyed.
        previousSink = setLogSink([this](LogLevel level, std::string_view text) {
            (level == LogLevel::Error ? errors : lines).emplace_back(text);
        });
        // These statics are shared by all worlds in the process; without the reset a test would
        // start with the scores and loading state of the one before.
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        GameScoreManager::s_arIScores.clear();
        GameScoreManager::s_iScoreCache = 0;
        // A fixed noon on 24 December keeps the results independent of the day the tests run.
        world.service<DeviceClock>().fix(utc(2026, 12, 24, 12));
        // The source has to be in place before loadScene asks it for the scene.
        world.setSceneSource(std::make_unique<NamedScenes>());
        world.loadScene("game_test");
        makeDayTable(world);
        screen = &world.createObject("LoadingScreen").addComponent<LoadingScreen>();
        world.createObject("SoundManager").addComponent<SoundManager>();
    }
    void TearDown() override {
        setLogSink(previousSink);
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        unsetenv(kAdAppIdVariable);
    }

    // A game mode of type T for Whack (day 16) with the in-game menu.
    template <class T = CountingMode>
    T& makeGame(float roundTime = 45.0f) {
        // Created dormant so that the round time, key and menu are set before the mode comes to
        // life; adding it to a live object would let it start with the defaults.
        auto& object = world.createObject("Game", nullptr, false);
        auto& mode = object.addComponent<T>();
        mode.m_fRoundTime = roundTime;
        mode.m_eGameKey = GameKey::Whack;
        mode.m_menuPrefab = world.service<Resources>().load<Template>("ingame_menu");
        world.bringToLife(object);
        return mode;
    }
    void frame() {
        world.service<Input>().beginFrame();
        world.frame(1.0f / 60.0f);
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30.5, cut to 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            frame();
    }
    void pressBack() {
        auto& input = world.service<Input>();
        input.beginFrame();
        input.onKeyDown(Key::Escape);
        world.frame(1.0f / 60.0f);
        // The release is recorded without running the world, so this helper moves the game on by
        // exactly one frame.
        input.beginFrame();
        input.onKeyUp(Key::Escape);
    }
    // Starts play through the menu's start button and waits out the start panel's transition.
    void startThroughMenu(GameModeHighscore& mode) {
        mode.m_menu->startGame();
        run(0.5);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(GameState::Running, mode.eGameMode());
    }
    bool shown(const Ref<UIToggleablePanel>& panel) const {
        // A missing reference or panel counts as not shown, as does a panel hidden through one of
        // its parents.
        return panel && panel->m_panel && panel->m_panel->object().activeInHierarchy();
    }
    bool loadsScene(const std::string& name) const {
        // The name alone is not enough, as the screen could still hold it from an earlier load;
        // the fade must be under way too.
        return LoadingScreen::s_eLoadingState == LoadingScreen::LoadingState::FadingIn &&
               screen->m_strLoadScene == name;
    }
    float timeScale() const { return world.time().timeScale; }

    World world;
    LoadingScreen* screen = nullptr;
    std::vector<std::string> lines, errors;
    LogSink previousSink;
};

} // namespace yb::test
