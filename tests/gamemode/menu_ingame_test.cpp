/*
 * Checks the menu shown during a game: restarting with or without an advert, leaving for the
 * earlier scene, and the panels for skipping and errors. The advert service is swapped per test,
 * so that it is off, scripted by the test or showing the house card. A restart passes through the
 * advert first and reloads the scene when that ends or cannot be shown. The tests read the outcome
 * from the captured log lines and from the static loading state, which they set back to Finished
 * between loads.
 */
#include "support/game_scene_test.h"

#include <algorithm>

namespace yb {
namespace {

using test::CountingMode;

class MenuIngameTest : public test::GameSceneTest {
protected:
    // The game mode and its menu after one frame (the menu reads the day and the advert switch).
    CountingMode& game() {
        auto& mode = makeGame();
        frame();
        return mode;
    }
    AdService& ads() { return world.service<AdService>(); }
    // Counts log lines that equal the text in full, not lines that merely contain it.
    int count(std::string_view line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

TEST_F(MenuIngameTest, TheMenuKnowsItsDayAndTheStoredAdvertSwitch) {
    struct Case {
        bool stored;
        int value;
        bool disabled;
    };
    // Only a stored 1 switches adverts off. A missing entry or another value such as 2 leaves them
    // on.
    for (const Case c : {Case{false, 0, false}, Case{true, 1, true}, Case{true, 2, false}}) {
        auto& store = world.service<Store>();
        store.deleteAll();
        if (c.stored) store.setInt("AD_DISABLED_GAME_16", c.value);
        auto& mode = game();
        EXPECT_EQ(16, mode.m_menu->m_iNumber) << "Whack is day 16 in this table";
        EXPECT_EQ(c.disabled, mode.m_menu->m_bAdDisabled);
        // Menu and mode are separate objects, so each has to be destroyed before the next case.
        world.destroy(mode.m_menu->object());
        world.destroy(mode.object());
    }
}

TEST_F(MenuIngameTest, WithoutAnAppIdentifierTheServiceStaysOffAndRestartIsImmediate) {
    auto& mode = game();
    EXPECT_FALSE(ads().isInitialized());
    mode.m_menu->restart();
    EXPECT_EQ(1, count("Restart Button"));
    // The line is logged even though no advert follows, so it marks the attempt and not a show.
    EXPECT_EQ(1, count("Show Ad"));
    EXPECT_FALSE(ads().isShowing());
    EXPECT_TRUE(loadsScene("game_test"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenuIngameTest, EveryRestartShowsTheAdvertAndRestartsWhenItEndsWhateverTheResult) {
    // The identifier and the scripted service are in place before the game is made, so the service
    // comes up initialized, unlike in the test above.
    setenv(kAdAppIdVariable, "test-app", 1);
    world.setService(std::make_unique<AdService>(AdMode::Scripted));
    auto& mode = game();
    ASSERT_TRUE(ads().isInitialized());
    ads().scriptReady();
    for (AdResult result : {AdResult::Completed, AdResult::Skipped, AdResult::Failed}) {
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        mode.m_menu->restart();
        ASSERT_TRUE(ads().isShowing());
        EXPECT_EQ("LevelReplay", ads().currentShow()->placement);
        run(1.0);
        // Finished here means that no load has begun. A whole second passes to show that the
        // restart hangs on the result of the advert and not on time.
        EXPECT_EQ(LoadingScreen::LoadingState::Finished, LoadingScreen::s_eLoadingState) << "waits for the advert";
        ads().scriptResult(result);
        EXPECT_TRUE(loadsScene("game_test")) << adResultName(result);
    }
    // One show per restart; being made ready once was enough for all three.
    EXPECT_EQ(3, count("ad show: LevelReplay"));
}

TEST_F(MenuIngameTest, TheStoredSwitchOrAnUnreadyServiceSkipsTheAdvert) {
    setenv(kAdAppIdVariable, "test-app", 1);
    world.setService(std::make_unique<AdService>(AdMode::Scripted));
    struct Case {
        bool ready;
        bool disabled;
    };
    // Each case has one obstacle: first a service that is not ready with the switch unset, then a
    // ready one with the advert switched off.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        auto& store = world.service<Store>();
        store.deleteAll();
        if (c.disabled) store.setInt("AD_DISABLED_GAME_16", 1);
        if (c.ready) ads().scriptReady();
        auto& mode = game();
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        mode.m_menu->restart();
        EXPECT_FALSE(ads().isShowing());
        EXPECT_TRUE(loadsScene("game_test"));
        world.destroy(mode.m_menu->object());
        world.destroy(mode.object());
    }
}

TEST_F(MenuIngameTest, TheHouseCardCountsDownOffersSkipAndRestartsAtItsEnd) {
    setenv(kAdAppIdVariable, "test-app", 1);
    // In effect the card lasts 5 seconds and can be skipped after 2.
    world.setService(std::make_unique<AdService>(AdMode::House, HouseAdSettings{5.0f, 2.0f}));
    auto& mode = game();
    auto* card = mode.m_menu->object().getComponent<HouseAdCard>();
    ASSERT_TRUE(card && card->m_goCard && card->m_goSkip && card->m_labelCountdown);
    EXPECT_FALSE(card->m_goCard->activeSelf());

    mode.m_menu->restart();
    frame();
    EXPECT_TRUE(card->m_goCard->activeInHierarchy());
    EXPECT_EQ("5", card->m_labelCountdown->text());
    EXPECT_FALSE(card->m_goSkip->activeSelf());
    run(2.5);
    // After about 2.5 of the 5 seconds the rest is rounded up to 3, and the two seconds before
    // skipping are over.
    EXPECT_EQ("3", card->m_labelCountdown->text());
    EXPECT_TRUE(card->m_goSkip->activeSelf());
    EXPECT_EQ(LoadingScreen::LoadingState::Finished, LoadingScreen::s_eLoadingState);
    // The frame limit keeps the test from hanging if the advert never ends.
    for (int i = 0; i < 300 && ads().isShowing(); ++i)
        frame();
    // The show began right after the first frame, so the world's real time is close to the length
    // of the card.
    EXPECT_NEAR(5.0, world.time().realTime, 0.1);
    EXPECT_EQ(1, count("ad finished: LevelReplay completed"));
    EXPECT_TRUE(loadsScene("game_test"));
    LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished; // stay in this scene
    frame();
    EXPECT_FALSE(card->m_goCard->activeSelf());

    // A second show, skipped from the card.
    LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
    mode.m_menu->restart();
    run(0.5);
    card->skip(); // too early: nothing happens
    EXPECT_TRUE(ads().isShowing());
    // Brings the second show to about 2.5 seconds, past the point where a skip is accepted.
    run(2.0);
    card->skip();
    EXPECT_FALSE(ads().isShowing());
    EXPECT_EQ(1, count("ad finished: LevelReplay skipped"));
    EXPECT_TRUE(loadsScene("game_test"));
}

TEST_F(MenuIngameTest, LeavingGoesBackToTheSceneTheGameCameFromAndUnfreezes) {
    screen->m_strSceneBack = "menu_levels";
    auto& mode = game();
    mode.m_menu->restart();
    EXPECT_TRUE(loadsScene("game_test"));
    EXPECT_EQ("menu_levels", screen->m_strSceneBack.value_or("")) << "a restart keeps the back target";

    LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
    mode.m_menu->buttonFinishGame();
    EXPECT_TRUE(loadsScene("menu_levels"));
    // The round was never started and so was still frozen. Leaving has to set time going again, or
    // the next scene would inherit a time scale of 0.
    EXPECT_EQ(1.0f, timeScale());
}

TEST_F(MenuIngameTest, TheSkipQuestionAndTheErrorPanel) {
    screen->m_strSceneBack = "menu_levels";
    auto& mode = game();
    mode.m_menu->buttonSkipAd();
    EXPECT_TRUE(shown(mode.m_menu->m_panelSkip));
    mode.m_menu->buttonNoSkip();
    // Declining the question also leaves the game, by the same way back as the finish button.
    EXPECT_TRUE(loadsScene("menu_levels"));
    LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished; // stay in this scene

    mode.m_menu->m_panelFBError->toggle(true);
    mode.m_menu->buttonError();
    run(1.0);
    EXPECT_FALSE(shown(mode.m_menu->m_panelFBError));
}

TEST_F(MenuIngameTest, TheAdvertiseWindowFillsOverItsDurationThenLeavesTheGame) {
    auto& mode = game();
    auto& object = world.createObject("Advertise");
    auto& sprite = object.addComponent<UiSprite>();
    sprite.m_eType = UiSpriteType::Filled;
    auto& window = object.addComponent<AdvertiseWindow>();
    window.m_sprite = &sprite;
    window.startAd();
    EXPECT_FLOAT_EQ(0.0f, sprite.fillAmount());
    run(5.0);
    // Half full after 5 seconds means a duration of 10.
    EXPECT_NEAR(0.5f, sprite.fillAmount(), 0.01f);
    // Stops at about 9.99 seconds, just short of the end; one more frame crosses it.
    run(4.99);
    EXPECT_EQ(0, mode.leaves);
    run(1.0 / 60.0);
    EXPECT_EQ(1, mode.leaves) << "in the first frame after the countdown";
    run(1.0);
    // The countdown must not fire again in the frames after it has run out.
    EXPECT_EQ(1, mode.leaves);
}

} // namespace
} // namespace yb
