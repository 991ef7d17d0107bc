/*
 * Tests the start menu with its panels, mute buttons, rating request and scene changes, along with
 * the back key components. The fixture wires up a menu by hand, and time passes only through frame
 * and run, which step the world at 60 frames a second. Panels fade for 0.25 s, so the waiting
 * times in the tests are chosen around that length. Scene changes are read from the name handed to
 * the loading screen.
 */
#include "menus/menu_start.h"

#include "../engine/core/probe.h"
#include "calendar/date_time_helper.h"
#include "support/day_table.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "gamemode/game_score_manager.h"
#include "shell/back_buttons.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

class MenuStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scores and the time offset are static and would otherwise carry over from an earlier
        // test.
        GameScoreManager::s_arIScores.clear();
        DateTimeHelper::s_timeSpanOffsetValue.reset();
        world.service<DeviceClock>().fix(test::utc(2026, 12, 10, 8));
        test::makeDayTable(world);
        world.createObject("SoundManager").addComponent<SoundManager>();
    }
    void TearDown() override { LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished; }

    // Panels of 0.25 s each; only the main panel is shown.
    UIToggleablePanel* panel(const char* name, bool shown) {
        auto& object = world.createObject(name, nullptr, false);
        auto& uiPanel = object.addComponent<UiPanel>();
        auto& tween = object.addComponent<TweenAlpha>();
        tween.m_fDuration = 0.25f;
        // The tween must not run by itself; the panel is meant to start it when it shows or hides.
        tween.setEnabled(false);
        auto& p = object.addComponent<UIToggleablePanel>();
        p.m_arTweens.emplace_back(&tween);
        p.m_panel = &uiPanel; // as the scenes set it: a hidden panel has not been created yet
        // Set before bringToLife, so that a hidden panel is already inactive when the world starts
        // the object.
        object.setActive(shown);
        world.bringToLife(object);
        return &p;
    }
    MenuStart& makeMenu() {
        // The menu is brought to life last, after its panels and buttons are set, because its
        // start code already uses them.
        auto& object = world.createObject("Menu", nullptr, false);
        auto& menu = object.addComponent<MenuStart>();
        menu.m_panelMain = panel("Main", true);
        menu.m_panelOptions = panel("Options", false);
        menu.m_panelCredits = panel("Credits", false);
        menu.m_panelRate = panel("Rate", false);
        menu.m_buttonSoundOn = &world.createObject("Sound On");
        menu.m_buttonSoundOff = &world.createObject("Sound Off");
        world.bringToLife(object);
        return menu;
    }
    void frame() { world.frame(1.0f / 60.0f); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames, 0.3 s gives 18 and 0.4 s
        // gives 24. Without it a product just under 18 would be cut to 17.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) frame();
    }
    // One frame with the back key going down, then one with it up again.
    void backKey() {
        auto& input = world.service<Input>();
        input.beginFrame();
        input.onKeyDown(Key::Escape);
        frame();
        // The key is let go in a frame of its own, so that the next call counts as a new press.
        input.beginFrame();
        input.onKeyUp(Key::Escape);
        frame();
    }
    bool shown(const Ref<UIToggleablePanel>& p) const { return p->object().activeSelf(); }
    Store& store() { return world.service<Store>(); }

    World world;
};

// The limit itself is not enough: 400 shows nothing and 401 does. A stored 0 counts as not asked
// yet, while a stored 1 keeps the panel away.
TEST_F(MenuStartTest, TheRatingRequestComesOnceAboveFourHundred) {
    struct Case {
        int complete;
        int asked; // -1: no key
        bool shows;
    };
    for (const Case c : {Case{400, -1, false}, Case{401, -1, true}, Case{401, 1, false}, Case{401, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.complete << " asked " << c.asked);
        // The cases share one world, so the flag and the scores of the previous case have to go
        // first. Drop then holds the whole score.
        store().deleteAll();
        GameScoreManager::s_arIScores.clear();
        GameScoreManager::saveScore(GameKey::Drop, c.complete);
        if (c.asked >= 0) store().setInt(MenuStart::c_strAskedForReview, c.asked);
        MenuStart& menu = makeMenu();
        frame();
        EXPECT_EQ(c.shows, shown(menu.m_panelRate));
        // The condition groups as (shows or asked is 1) ? 1 : 0. Showing the panel writes the 1 at
        // once, without waiting for an answer, and a case that shows nothing leaves its value
        // alone.
        EXPECT_EQ(c.shows || c.asked == 1 ? 1 : 0, store().getInt(MenuStart::c_strAskedForReview));
        world.destroy(menu.object());
    }
}

TEST_F(MenuStartTest, PanelsFollowEachOtherOnlyAfterTheHideHasEnded) {
    MenuStart& menu = makeMenu();
    frame();
    using Step = void (MenuStart::*)();
    struct Case {
        Step step;
        Ref<UIToggleablePanel> from, to;
    };
    // Each step starts from the panel that the one before it has shown, so the rows cannot be
    // reordered.
    const Case chain[] = {{&MenuStart::clickOptions, menu.m_panelMain, menu.m_panelOptions},
                          {&MenuStart::clickCredits, menu.m_panelOptions, menu.m_panelCredits},
                          {&MenuStart::clickCreditsBack, menu.m_panelCredits, menu.m_panelOptions},
                          {&MenuStart::clickOptionsBack, menu.m_panelOptions, menu.m_panelMain}};
    for (const Case& c : chain) {
        (menu.*c.step)();
        // After 6 frames, or 0.1 s, the hide of 0.25 s is still running. The next 18 frames bring
        // the total to 0.4 s, past its end, and the last run lets the new panel finish fading in
        // before the next click.
        run(0.1);
        EXPECT_TRUE(shown(c.from)) << "still hiding";
        EXPECT_FALSE(shown(c.to)) << "waits for the hide";
        run(0.3);
        EXPECT_FALSE(shown(c.from));
        EXPECT_TRUE(shown(c.to));
        run(0.3);
    }
}

// The mute outlives the menu: the second one is built from scratch and must show the off button
// from its first frame.
TEST_F(MenuStartTest, TheSoundButtonsFollowTheMuteAcrossVisits) {
    MenuStart& menu = makeMenu();
    frame();
    EXPECT_TRUE(menu.m_buttonSoundOn->activeSelf());
    EXPECT_FALSE(menu.m_buttonSoundOff->activeSelf());
    menu.toggleMute();
    EXPECT_FALSE(menu.m_buttonSoundOn->activeSelf());
    EXPECT_TRUE(menu.m_buttonSoundOff->activeSelf());
    world.destroy(menu.object());

    MenuStart& again = makeMenu();
    frame();
    EXPECT_TRUE(again.m_buttonSoundOff->activeSelf());
    EXPECT_FALSE(again.m_buttonSoundOn->activeSelf());
    again.toggleMute();
    EXPECT_TRUE(again.m_buttonSoundOn->activeSelf());
}

TEST_F(MenuStartTest, ConfirmingOpensTheStoreLinkAndClosingHides) {
    MenuStart& menu = makeMenu();
    frame();
    // Capturing begins after the first frame, so the link has to be the one line logged by the two
    // clicks.
    test::LogCapture log;
    menu.clickRate();
    menu.confirmRate();
    EXPECT_EQ(std::vector<std::string>{"open link: market://details?id=com.brindlecove.yulebox"}, log.lines);
    // Long enough for a fade to end, so a panel still shown here was not closed by confirming.
    run(0.4);
    EXPECT_TRUE(shown(menu.m_panelRate));
    menu.closeRate();
    run(0.4);
    EXPECT_FALSE(shown(menu.m_panelRate));
}

// Each expected scene differs from the one before it, so a request that was ignored would leave
// the old name and fail.
TEST_F(MenuStartTest, MenuButtonsAndBackKeysLoadTheirScenes) {
    auto& screenObject = world.createObject("LoadingScreen");
    LoadingScreen& screen = screenObject.addComponent<LoadingScreen>();
    MenuStart& menu = makeMenu();
    auto& back = world.createObject("Back").addComponent<BackButtonLoadScene>();
    back.m_strSceneName = "menu_start";
    auto& uiBack = world.createObject("UI Back").addComponent<UIButtonBackLoadScene>();
    uiBack.m_strScene = "menu_levels";
    // Both components answer the back key, so one at a time is enabled and the scene name tells
    // which of them acted.
    uiBack.setEnabled(false);
    back.setEnabled(false);
    frame();

    menu.clickCalendar();
    EXPECT_EQ("menu_levels", screen.m_strLoadScene);
    menu.clickLeaderboard();
    EXPECT_EQ("menu_leaderboard", screen.m_strLoadScene);

    back.setEnabled(true);
    backKey();
    EXPECT_EQ("menu_start", screen.m_strLoadScene);

    back.setEnabled(false);
    uiBack.setEnabled(true);
    backKey();
    EXPECT_EQ("menu_levels", screen.m_strLoadScene);
}

// A frame without the key must log nothing, and the press and release together must ask to quit
// exactly once.
TEST_F(MenuStartTest, TheBackKeyQuitsTheStartMenu) {
    world.createObject("Quit").addComponent<BackButtonQuit>();
    test::LogCapture log;
    frame();
    EXPECT_TRUE(log.lines.empty());
    backKey();
    EXPECT_EQ(std::vector<std::string>{"Quit requested"}, log.lines);
}

} // namespace
} // namespace yb
