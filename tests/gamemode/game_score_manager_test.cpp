/*
 * Checks how game scores are kept: saved scores go straight to the store, while a new best waits
 * in a static cache until it is applied. The cache has room for one pending best, so registering a
 * score has to weigh it against both the stored and the pending value. The total over all games
 * also depends on the date, which the fixture fixes through the device clock.
 */
#include "gamemode/game_score_manager.h"

#include "support/day_table.h"
#include "calendar/date_time_helper.h"
#include "engine/store/store.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

class ScoreStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These statics outlive the world, which is new for each test.
        GameScoreManager::s_arIScores.clear();
        GameScoreManager::s_iScoreCache = 0;
        // A zero offset makes the date follow the fixed clock. TearDown empties it again, so later
        // tests do not inherit it.
        DateTimeHelper::s_timeSpanOffsetValue = DateTimeHelper::TimeSpan(0);
        world.service<DeviceClock>().fix(test::utc(2020, 12, 24, 12)); // every door open
    }
    void TearDown() override { DateTimeHelper::s_timeSpanOffsetValue.reset(); }
    Store& store() { return world.service<Store>(); }

    World world;
    // Has to stay below world: members are initialized in declaration order, and the table is
    // built inside that world.
    LevelOrder& order = test::makeDayTable(world);
};

TEST_F(ScoreStoreTest, KeysAreTheGameNamesInUpperCase) {
    // These strings are the keys under which scores are stored, so a change in their form would
    // orphan the scores already saved.
    EXPECT_EQ("GAME_DROP", GameScoreManager::strKeyFromEKey(GameKey::Drop));
    EXPECT_EQ("GAME_COOKIECLEANUP", GameScoreManager::strKeyFromEKey(GameKey::CookieCleanUp));
    EXPECT_EQ("GAME_CHRISTMAS", GameScoreManager::strKeyFromEKey(GameKey::Christmas));
}

TEST_F(ScoreStoreTest, AnEmptyStoreScoresNothing) {
    EXPECT_EQ(0, GameScoreManager::iGetScore(GameKey::Saw));
    EXPECT_EQ(0, GameScoreManager::iCompleteScore());
    // A game never played counts as 0, so a score of 0 does not beat it but 1 does.
    EXPECT_FALSE(GameScoreManager::bRegisterScore(GameKey::Saw, 0));
    EXPECT_TRUE(GameScoreManager::bRegisterScore(GameKey::Saw, 1));
}

TEST_F(ScoreStoreTest, ABetterScoreWaitsUntilItIsApplied) {
    store().setInt("GAME_TETRIS", 120);
    EXPECT_FALSE(GameScoreManager::bRegisterScore(GameKey::Tetris, 120)) << "equal is not a new best";
    // The refused score left nothing pending, so there is nothing to apply.
    EXPECT_FALSE(GameScoreManager::bApplyCachedScore());
    EXPECT_TRUE(GameScoreManager::bRegisterScore(GameKey::Tetris, 121));
    EXPECT_EQ(120, store().getInt("GAME_TETRIS"));
    EXPECT_TRUE(GameScoreManager::bApplyCachedScore());
    EXPECT_EQ(121, store().getInt("GAME_TETRIS"));
    EXPECT_FALSE(GameScoreManager::bApplyCachedScore()) << "applied once";
}

TEST_F(ScoreStoreTest, APendingBestGivesWayOnlyToAHigherOneOfItsGameOrIsStoredFirst) {
    store().setInt("GAME_SAW", 100);
    store().setInt("GAME_GAP", 50);
    EXPECT_TRUE(GameScoreManager::bRegisterScore(GameKey::Saw, 430));
    // 180 beats the stored 100 but not the pending 430, so comparing with the store alone would
    // lose the better score.
    EXPECT_FALSE(GameScoreManager::bRegisterScore(GameKey::Saw, 180)) << "a weaker round after a restart";
    EXPECT_FALSE(GameScoreManager::bRegisterScore(GameKey::Saw, 430));
    EXPECT_EQ(430, GameScoreManager::s_iScoreCache);
    EXPECT_TRUE(GameScoreManager::bRegisterScore(GameKey::Saw, 431));
    // Gap needs the single slot, so the pending 431 of Saw is written to the store before 80 takes
    // its place.
    EXPECT_TRUE(GameScoreManager::bRegisterScore(GameKey::Gap, 80));
    EXPECT_EQ(431, store().getInt("GAME_SAW")) << "the other game's best is stored, not lost";
    EXPECT_TRUE(GameScoreManager::bApplyCachedScore());
    EXPECT_EQ(80, store().getInt("GAME_GAP"));
}

TEST_F(ScoreStoreTest, TheCompleteScoreCountsOnlyOpenDays) {
    GameScoreManager::saveScore(GameKey::Drop, 10);     // day 1
    GameScoreManager::saveScore(GameKey::Christmas, 5); // day 24
    EXPECT_EQ(15, GameScoreManager::iCompleteScore());
    world.service<DeviceClock>().fix(test::utc(2020, 12, 23, 12));
    // One day earlier door 24 is closed, so its 5 points drop out of the total of 15.
    EXPECT_EQ(10, GameScoreManager::iCompleteScore());
    EXPECT_EQ(5, store().getInt("GAME_CHRISTMAS")) << "stored even while its day has not come";
}

} // namespace
} // namespace yb
