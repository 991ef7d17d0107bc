/*
 * Exercises the debugging helpers: a menu of scene buttons, a dump of the best scores and a clock
 * label. The tests attach one component to a fresh World, run frames where it needs them, and
 * compare log lines, drawn widgets or the label. Scores and the loading state are static, so the
 * tests that touch them clear or restore them.
 */
#include "menus/debug_tools.h"

#include "../engine/core/probe.h"
#include "support/day_table.h"
#include "engine/input/input.h"
#include "gamemode/game_score_manager.h"
#include "shell/loading_screen.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// A build of n empty scenes named "scene_0" ...
class CountedScenes : public SceneSource {
public:
    explicit CountedScenes(int n) : m_n(n) {}
    bool has(std::string_view) const override { return true; }
    std::vector<std::string> names() const override {
        std::vector<std::string> out;
        for (int i = 0; i < m_n; ++i) out.push_back("scene_" + std::to_string(i));
        return out;
    }
    bool build(World&, std::string_view) override { return true; }

private:
    int m_n;
};

// A column holds 13 buttons and there are at most two: 40 scenes give 26 buttons, 13 of them on
// the right. With 14 scenes the skipped current one leaves 13, which fit the first column, yet the
// buttons already have half the width.
TEST(DebugSceneMenu, AGridOfButtonsWithoutTheCurrentScene) {
    struct Case {
        int scenes;
        const char* line;
        std::size_t buttons, secondColumn;
    };
    for (const Case c : {Case{14, "14/13=2", 13, 0}, Case{40, "40/13=4", 26, 13}, Case{5, "5/13=1", 4, 0}}) {
        World world;
        world.setSceneSource(std::make_unique<CountedScenes>(c.scenes));
        world.loadScene("scene_0");
        // Stops time first, so that the check below shows the menu setting the scale back to 1 as
        // it is added.
        world.setTimeScale(0);
        world.createObject("Debug").addComponent<DebugSceneMenu>();
        EXPECT_EQ(1.0f, world.time().timeScale);
        // Capturing starts after the menu was added, so the single expected line comes from the
        // frame.
        test::LogCapture log;
        world.frame(1.0f / 60.0f);
        EXPECT_EQ(std::vector<std::string>{c.line}, log.lines);
        const auto& widgets = world.service<DebugGui>().headless()->lastFrame();
        ASSERT_EQ(c.buttons, widgets.size()) << c.scenes;
        EXPECT_EQ("Level 1", widgets.front().text) << "the current scene 0 is skipped";
        const float halfWidth = 1280.0f / 2;
        std::size_t right = 0;
        for (const GuiWidget& w : widgets) {
            if (c.scenes > 13) {
                EXPECT_FLOAT_EQ(halfWidth, w.size.x);
            }
            if (w.pos.x > 0) ++right;
        }
        EXPECT_EQ(c.secondColumn, right) << c.scenes;
    }
}

TEST(DebugSceneMenu, EachButtonLoadsItsOwnScene) {
    World world;
    world.setSceneSource(std::make_unique<CountedScenes>(5));
    world.loadScene("scene_0");
    auto& screen = world.createObject("LoadingScreen").addComponent<LoadingScreen>();
    world.createObject("Debug").addComponent<DebugSceneMenu>();
    world.frame(1.0f / 60.0f);
    // The button must have been drawn by the frame before it can be pressed, and the frame after
    // it lets the menu act on the press.
    ASSERT_TRUE(world.service<DebugGui>().headless()->press("Level 3"));
    world.frame(1.0f / 60.0f);
    EXPECT_EQ("scene_3", screen.m_strLoadScene);
    // No fixture cleans up here, and the static state would carry over into later tests.
    LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
}

// The lines follow the order of the games, name and score run together, and a game without a saved
// score prints 0. No frame is run, so adding the component is enough to log them.
TEST(DebugSaves, LogsEveryGamesBestWithoutASeparator) {
    World world;
    test::makeDayTable(world);
    GameScoreManager::s_arIScores.clear();
    GameScoreManager::saveScore(GameKey::Tetris, 120);
    test::LogCapture log;
    world.createObject("Debug").addComponent<DebugSaves>();
    ASSERT_EQ(static_cast<std::size_t>(kGameCount), log.lines.size());
    EXPECT_EQ("Drop0", log.lines.front());
    EXPECT_EQ("Tetris120", log.lines[9]);
    EXPECT_EQ("Christmas0", log.lines.back());
}

TEST(DateTimeDebug, ATapShowsTheClockAndLogsTwice) {
    // A quarter of a second is exact in binary, so the seven decimals come out as 2500000 without
    // rounding noise.
    EXPECT_EQ("12/10/2026 08:05:09.2500000", strDebugDateTime(test::utc(2026, 12, 10, 8, 5, 9) + 0.25, false));
    EXPECT_EQ("10.12.2026 08:05:09.2500000", strDebugDateTime(test::utc(2026, 12, 10, 8, 5, 9) + 0.25, true));

    World world;
    world.service<DeviceClock>().fix(test::utc(2026, 12, 1));
    auto& object = world.createObject("Clock");
    auto& debug = object.addComponent<DateTimeDebug>();
    debug.m_label = &object.addComponent<UiLabel>();
    world.frame(1.0f / 60.0f);
    test::LogCapture log;
    auto& input = world.service<Input>();
    // beginFrame comes before the pointer event, so the press belongs to the frame that runs next.
    input.beginFrame();
    input.onPointerDown({10, 10});
    world.frame(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"Loaded Time", "Loaded Time"}), log.lines);
    EXPECT_EQ("12/1/2026 00:00:00.0000000", debug.m_label->text());
}

} // namespace
} // namespace yb
