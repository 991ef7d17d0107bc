// The score browser and the leaderboard screen.
#include "leaderboard/leaderboard_manager.h"

#include "../engine/core/probe.h"
#include "support/day_table.h"
#include "calendar/date_time_helper.h"
#include "engine/store/store.h"
#include "gamemode/game_score_manager.h"
#include "shell/loading_screen.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// Gives each test a fresh world with the day table and a clock fixed at 10 December 2026, so that
// days 1 to 10 are open unless a test moves the clock. Scores, the selected game and the loading
// state are static and have to be reset by hand.
class LeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScoreManager::s_arIScores.clear();
        GameScoreManager::s_iScoreCache = 0;
        DateTimeHelper::s_timeSpanOffsetValue.reset();
        MenuGameScores::s_eKeyCurrent = GameKey::Drop;
        test::makeDayTable(world);
        at(test::utc(2026, 12, 10, 8));
    }
    // Some tests request a scene load. Setting the state back keeps that from reaching the tests
    // that follow.
    void TearDown() override { LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished; }
    void at(double unixSeconds) { world.service<DeviceClock>().fix(unixSeconds); }
    // Builds a browser with just the three labels that the display writes to. The object stays
    // dormant until they are assigned, so its creation already finds them.
    MenuGameScores& browser() {
        auto& object = world.createObject("Scores", nullptr, false);
        auto& scores = object.addComponent<MenuGameScores>();
        scores.m_labelTitle = &world.createObject("Title", &object.transform(), false).addComponent<UiLabel>();
        scores.m_labelScore = &world.createObject("Score", &object.transform(), false).addComponent<UiLabel>();
        scores.m_labelDay = &world.createObject("Day", &object.transform(), false).addComponent<UiLabel>();
        world.bringToLife(object);
        return scores;
    }
    // Keys count from 0 and days from 1.
    static int day() { return static_cast<int>(MenuGameScores::s_eKeyCurrent) + 1; } // the table is in key order

    World world;
};

TEST_F(LeaderboardTest, TheBrowserWalksOverClosedDaysAndWraps) {
    struct Case {
        double when;
        int from;
        int next, previous;
    };
    const double november = test::utc(2026, 11, 20), march = test::utc(2027, 3, 15);
    // On 10 December the step after day 10 skips the closed days 11 to 24 and wraps to 1. In March
    // both ends wrap into each other, 24 to 1 and 1 to 24. In November no other day is on offer,
    // so both directions end on day 1, even from day 5.
    for (const Case c : {Case{test::utc(2026, 12, 10, 8), 10, 1, 9}, Case{march, 1, 2, 24}, Case{march, 24, 1, 23},
                         Case{november, 5, 1, 1}, Case{november, 1, 1, 1}}) {
        at(c.when);
        MenuGameScores& scores = browser();
        MenuGameScores::s_eKeyCurrent = static_cast<GameKey>(c.from - 1);
        scores.nextGame();
        EXPECT_EQ(c.next, day()) << "next from " << c.from;
        // nextGame has moved the selection, so the start is set again before the other direction
        // is tried.
        MenuGameScores::s_eKeyCurrent = static_cast<GameKey>(c.from - 1);
        scores.previousGame();
        EXPECT_EQ(c.previous, day()) << "previous from " << c.from;
        world.destroy(scores.object());
    }
}

TEST_F(LeaderboardTest, TheDisplayShowsTitleDayAndBestInTheDeviceLanguage) {
    GameScoreManager::saveScore(GameKey::Dizzy, 77);
    for (auto [language, title, dayText] : {std::tuple{"en", "Dizzy (en)", "Day 7:"}, std::tuple{"de", "Dizzy (de)", "Tag 7:"}}) {
        // Switched before the display is filled, since the texts are chosen by the device language
        // at that point.
        world.service<DeviceInfo>().language = language;
        MenuGameScores& scores = browser();
        MenuGameScores::s_eKeyCurrent = GameKey::Dizzy;
        scores.updateDisplay();
        EXPECT_EQ(title, scores.m_labelTitle->text());
        EXPECT_EQ(dayText, scores.m_labelDay->text());
        EXPECT_EQ("77", scores.m_labelScore->text());
        world.destroy(scores.object());
    }
}

TEST_F(LeaderboardTest, APictureLoadsOnlyWhenTheGameChanges) {
    MenuGameScores& scores = browser();
    test::LogCapture log;
    world.frame(1.0f / 60.0f); // the first display: Drop, whether or not its day has come
    scores.updateDisplay();
    scores.nextGame();
    scores.updateDisplay();
    // Several display updates but just two loads: showing Drop or RushHour a second time loads
    // nothing. The list is compared whole, so an extra load would fail the check.
    EXPECT_EQ((std::vector<std::string>{"Load Texture: Drop", "Load Texture: RushHour"}), log.lines);
}

// Play used to load any shown game, even one whose door stays shut for days yet.
TEST_F(LeaderboardTest, PlayLoadsTheShownGameOnlyOnceItsDayHasCome) {
    // Play hands the scene name to this component, where the test reads it back.
    auto& screen = world.createObject("LoadingScreen").addComponent<LoadingScreen>();
    MenuGameScores& scores = browser();
    scores.m_labelPlay = &world.createObject("Play").addComponent<UiLabel>();
    scores.m_labelPlayGerman = &world.createObject("Spielen").addComponent<UiLabel>();
    MenuGameScores::s_eKeyCurrent = GameKey::Christmas; // day 24, closed on 10 December
    scores.updateDisplay();
    scores.buttonLoadLevel();
    // The press on a closed day is swallowed, and the button labels name the opening date instead.
    EXPECT_EQ("", screen.m_strLoadScene);
    EXPECT_EQ("From 24 December", scores.m_labelPlay->text());
    EXPECT_EQ("Ab 24. Dezember", scores.m_labelPlayGerman->text());

    MenuGameScores::s_eKeyCurrent = GameKey::Wrapping; // day 5
    // The labels still carry the date of day 24 until the display is updated for the new game.
    scores.updateDisplay();
    scores.buttonLoadLevel();
    EXPECT_EQ("game_Wrapping", screen.m_strLoadScene);
    EXPECT_EQ("Play", scores.m_labelPlay->text());
    EXPECT_EQ("Spielen", scores.m_labelPlayGerman->text());
}

TEST_F(LeaderboardTest, TheScreenStoresThePendingBestOnceAtCreation) {
    GameScoreManager::saveScore(GameKey::Tetris, 120);
    // Registering only puts 121 aside; the store keeps 120 until the screen appears. Asserted,
    // because the rest means nothing without a pending best.
    ASSERT_TRUE(GameScoreManager::bRegisterScore(GameKey::Tetris, 121));
    Store& store = world.service<Store>();
    EXPECT_EQ(120, store.getInt("GAME_TETRIS"));

    auto& object = world.createObject("Leaderboard", nullptr, false);
    object.addComponent<LeaderBoardManager>();
    // No frame is run after this, so the pending best has to be stored during creation itself.
    world.bringToLife(object);
    EXPECT_EQ(121, store.getInt("GAME_TETRIS"));
    EXPECT_EQ(0, GameScoreManager::s_iScoreCache);

    // A later lower write is not undone by a second screen: nothing is pending any more.
    GameScoreManager::saveScore(GameKey::Tetris, 50);
    world.createObject("Again").addComponent<LeaderBoardManager>();
    EXPECT_EQ(50, store.getInt("GAME_TETRIS"));
}

TEST_F(LeaderboardTest, TheOwnEntryRisesToTheCompleteScoreAndKeepsItsPlace) {
    // Drop is day 1 and open, so the complete score is 300.
    GameScoreManager::saveScore(GameKey::Drop, 300);
    auto& manager = world.createObject("Leaderboard").addComponent<LeaderBoardManager>();
    // Raised from 100 to 300, the player's own entry still lies between 500 and 50 and keeps the
    // second place.
    for (auto [id, score] : {std::pair{"anna", 500}, std::pair{"me", 100}, std::pair{"ben", 50}}) {
        Facebook::LeaderboardEntry e;
        e.id = id;
        e.score = score;
        manager.m_liLeaderboardEntries.push_back(e);
    }
    auto& grid = world.createObject("Grid");
    manager.m_transGrid = &grid.transform();
    std::vector<Ref<SceneObject>> rows;
    // Two rows more than there are entries, to see the surplus removed.
    for (int i = 0; i < 5; ++i) {
        auto& row = world.createObject("Row", &grid.transform());
        auto& entry = row.addComponent<UILeaderBoardEntry>();
        entry.m_uiLabelScore = &row.addComponent<UiLabel>();
        entry.m_uiLabelRank = &world.createObject("Rank", &row.transform()).addComponent<UiLabel>();
        // A Ref reads as absent once its object is destroyed, which is how the checks at the end
        // recognize removed rows.
        rows.emplace_back(&row);
    }
    test::LogCapture log;
    // The update is a routine, and the single frame after it is enough to carry it through.
    manager.startRoutine(manager.updateLeaderboardRanks());
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(std::vector<std::string>{"300"}, log.lines);
    EXPECT_EQ(300, manager.m_liLeaderboardEntries[1].score);
    for (int i = 0; i < 3; ++i) {
        // RankLoc counts from 0, while the label shows the rank from 1.
        EXPECT_EQ(i, manager.m_liLeaderboardEntries[static_cast<std::size_t>(i)].RankLoc);
        ASSERT_TRUE(rows[static_cast<std::size_t>(i)]);
        auto* entry = rows[static_cast<std::size_t>(i)]->getComponent<UILeaderBoardEntry>();
        EXPECT_EQ(std::to_string(i + 1), entry->m_uiLabelRank->text());
    }
    EXPECT_EQ("300", rows[1]->getComponent<UILeaderBoardEntry>()->m_uiLabelScore->text());
    EXPECT_FALSE(rows[3]) << "rows without an entry are removed";
    EXPECT_FALSE(rows[4]);
}

TEST_F(LeaderboardTest, TheFriendsSectionShowsOnlyWhenThereAreEntries) {
    auto& friends = world.createObject("Social");
    auto& manager = world.createObject("Leaderboard").addComponent<LeaderBoardManager>();
    manager.m_goFriends = &friends;
    manager.m_transGrid = &world.createObject("Grid", &friends.transform()).transform();
    // The first frame hides the section, because the list of entries is still empty.
    world.frame(1.0f / 60.0f);
    EXPECT_FALSE(friends.activeSelf()) << "nobody to show";

    manager.m_liLeaderboardEntries.emplace_back();
    // One entry is enough, even a default one. The section does not reappear by itself here; the
    // update brings it back.
    manager.updateLeaderboardUI();
    EXPECT_TRUE(friends.activeSelf());
}

TEST_F(LeaderboardTest, BadgesStandForTheFirstRanks) {
    auto& row = world.createObject("Row");
    auto& entry = row.addComponent<UILeaderBoardEntry>();
    auto& rank = world.createObject("Rank", &row.transform()).addComponent<UiLabel>();
    entry.m_uiLabelRank = &rank;
    for (int i = 0; i < 3; ++i) {
        auto& badge = world.createObject("Badge", &row.transform());
        // Badges start hidden, so a visible one must have been switched on by displayRank.
        badge.setActive(false);
        entry.m_arGoSpecialRanks.emplace_back(&badge);
    }
    // Ranks are passed counting from 0. With three badges for 0 to 2, rank 3 has none and shows as
    // the number 4, while rank 2 lights the third badge and hides the number.
    entry.displayRank(3);
    EXPECT_EQ("4", rank.text());
    entry.displayRank(2);
    EXPECT_TRUE(entry.m_arGoSpecialRanks[2]->activeSelf());
    EXPECT_FALSE(rank.object().activeSelf());
}

TEST_F(LeaderboardTest, WithoutAGridTheRowsCannotBeFilled) {
    auto& manager = world.createObject("Leaderboard").addComponent<LeaderBoardManager>();
    test::LogCapture log;
    // m_transGrid was left unset. The update reports that with one error line and goes no further
    // into the rows.
    manager.updateLeaderboardUI();
    EXPECT_EQ(std::vector<std::string>{"No Leaderboard Grid selected!"}, log.errors);
}

TEST_F(LeaderboardTest, TheLoginButtonHidesItselfAndPicturesNeverArrive) {
    auto& login = world.createObject("Login");
    login.addComponent<UIButtonFBLogin>();
    world.frame(1.0f / 60.0f);
    EXPECT_FALSE(login.activeSelf());

    Facebook::LeaderboardEntry e;
    int delivered = 0;
    e.getPicture([&](const Res<Picture>&) { ++delivered; });
    EXPECT_EQ(0, delivered);
    // As long as no picture is loaded, the callback is queued instead of called.
    EXPECT_EQ(1u, e.m_delPictureLoaded.size());
    e.m_bPictureLoaded = true;
    e.getPicture([&](const Res<Picture>&) { ++delivered; });
    // With the flag set, a new callback runs at once. The count is 1 and not 2, because the queued
    // one is not called along with it.
    EXPECT_EQ(1, delivered);
    // Even a well-formed list with one score yields no entries.
    EXPECT_TRUE(Facebook::FacebookManager::DeserializeScores("[{\"score\": 9}]").empty());
}

} // namespace
} // namespace yb
