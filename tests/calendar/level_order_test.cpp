/*
 * Checks which calendar days are open at a given moment, how days, games and titles are looked up,
 * and how the single day table is found or made. The access tests fix the device clock, and the
 * table judges a day by that clock plus the static offset, which the fixture holds at zero.
 * Lookups outside the table return a fallback instead of failing. The singleton tests build their
 * own World, because they depend on what exists before the first request for the instance.
 */
#include "calendar/date_time_helper.h"
#include "support/day_table.h"
#include "calendar/register.h"
#include "engine/data/resources.h"
#include "shell/register.h"

#include <set>

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using test::LogCapture;
using test::utc;

class LevelOrderTest : public ::testing::Test {
protected:
    // Zero is set rather than the value cleared: a filled value is used as it is, so the store
    // isn't consulted and the fixed clock counts unchanged.
    void SetUp() override { DateTimeHelper::s_timeSpanOffsetValue = DateTimeHelper::TimeSpan(0); }
    void TearDown() override { DateTimeHelper::s_timeSpanOffsetValue.reset(); }
    void at(double unixSeconds) { world.service<DeviceClock>().fix(unixSeconds); }

    // The order of these members matters. The log is built first and destroyed last, so it covers
    // the world's whole life, and the table can only be made in a world that already exists.
    LogCapture log;
    World world;
    LevelOrder& order = test::makeDayTable(world);
};

TEST_F(LevelOrderTest, TheAccessRuleAcrossTheSeason) {
    struct Case {
        const char* when;
        double now;
        int day;
        bool open;
    };
    // Day 1 is open at any time, and numbers below 1 are treated as day 1. A later day opens just
    // after its midnight: day 2 is shut at 00:00:00 on 2 December and open one second later.
    // Opened days stay open into the next year until the end of August, then all but day 1 close
    // again.
    const Case cases[] = {
        {"1 Dec 00:00 exactly", utc(2020, 12, 1), 1, true},
        {"1 Dec 00:00 exactly", utc(2020, 12, 1), 2, false},
        {"2 Dec 00:00 exactly", utc(2020, 12, 2), 2, false},
        {"2 Dec 00:00:01", utc(2020, 12, 2, 0, 0, 1), 2, true},
        {"2 Dec 00:00:01", utc(2020, 12, 2, 0, 0, 1), 3, false},
        {"24 Dec evening", utc(2020, 12, 24, 20), 24, true},
        {"15 Mar next year", utc(2021, 3, 15), 24, true},
        {"31 Aug 23:59", utc(2021, 8, 31, 23, 59), 24, true},
        {"1 Sep 00:00:01", utc(2021, 9, 1, 0, 0, 1), 2, false},
        {"1 Sep 00:00:01", utc(2021, 9, 1, 0, 0, 1), 1, true},
        {"November", utc(2021, 11, 30, 23, 59, 59), 2, false},
        {"day 0 is day 1", utc(2021, 11, 1), 0, true},
        {"day -5 is day 1", utc(2021, 11, 1), -5, true},
    };
    for (const auto& c : cases) {
        at(c.now);
        EXPECT_EQ(c.open, order.bCanAccessLevel(c.day)) << c.when << ", day " << c.day;
    }
}

TEST_F(LevelOrderTest, TheStoredOffsetMovesTheDoors) {
    // 23:00 plus 90 minutes is 00:30 on 2 December, so the same device time falls on either side
    // of day 2's opening.
    at(utc(2020, 12, 1, 23, 0));
    EXPECT_FALSE(order.bCanAccessLevel(2));
    DateTimeHelper::s_timeSpanOffsetValue = std::chrono::minutes(90);
    EXPECT_TRUE(order.bCanAccessLevel(2));
}

TEST_F(LevelOrderTest, LookupsAndTheirFallbacks) {
    world.loadScene("nowhere"); // leaves the (unnamed) current scene
    // Drops whatever the scene load reported, so that the list compared below holds messages from
    // the lookups alone.
    log.errors.clear();
    // Two ways of counting meet here: getLevel takes an index from 0, while iLevelNumber and
    // eKeyFromNumber use day numbers from 1. Tetris is therefore index 9 and day 10.
    EXPECT_EQ("game_Tetris", order.getLevel(9));
    EXPECT_EQ("game_Tetris", order.strLevelFromKey(GameKey::Tetris));
    EXPECT_EQ(10, order.iLevelNumber(GameKey::Tetris));
    EXPECT_EQ(GameKey::Whack, order.eKeyFromNumber(16));
    EXPECT_TRUE(log.errors.empty());

    EXPECT_EQ(world.sceneName(), order.getLevel(24));
    EXPECT_EQ(world.sceneName(), order.getLevel(-1));
    // The day number is reduced by one before the range check, so 0 and 25 appear in the log as -1
    // and 24.
    EXPECT_EQ(GameKey::Christmas, order.eKeyFromNumber(0));
    EXPECT_EQ(GameKey::Christmas, order.eKeyFromNumber(25));
    const std::vector<std::string> expected = {
        "LevelOrder does not contain 24",
        "LevelOrder does not contain -1",
        "Index out of range: -1",
        "Index out of range: 24",
    };
    EXPECT_EQ(expected, log.errors);

    order.m_arLevels.erase(order.m_arLevels.begin()); // Drop is gone
    // A missing key yields 1, the same number as the first entry, so a caller can't tell the two
    // apart from the result.
    EXPECT_EQ(1, order.iLevelNumber(GameKey::Drop));
}

TEST_F(LevelOrderTest, TitlesFollowTheDeviceLanguage) {
    EXPECT_EQ("Saw (en)", order.strTitleFromKey(GameKey::Saw));
    world.service<DeviceInfo>().language = "de";
    EXPECT_EQ("Saw (de)", order.strTitleFromKey(GameKey::Saw));
    // The last entry is Christmas. The language is looked up on each call, so the fallback title
    // is German as well.
    order.m_arLevels.pop_back(); // a key missing from the table shows day 1's title
    EXPECT_EQ("Drop (de)", order.strTitleFromKey(GameKey::Christmas));
}

TEST(ResourceableSingleton, TheFirstInstanceWinsAndSurvivesSceneLoads) {
    LogCapture log;
    World world;
    auto& first = test::makeDayTable(world);
    EXPECT_EQ(&first, LevelOrder::instance());
    auto& second = world.createObject("Duplicate").addComponent<LevelOrder>();
    // The reference turns empty once its object is gone, which makes the removal visible without
    // touching a destroyed component.
    Ref<LevelOrder> duplicate(&second);
    world.frame(0.02f);
    EXPECT_FALSE(duplicate) << "the newcomer removes its own object";
    world.loadScene("nowhere");
    world.frame(0.02f);
    EXPECT_EQ(&first, LevelOrder::instance());
}

TEST(ResourceableSingleton, WithoutAnyInstanceADefaultOneIsMade) {
    LogCapture log;
    World world;
    world.service<Resources>().setRoots({}); // no data at all
    LevelOrder* made = LevelOrder::instance();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->m_arLevels.empty());
    EXPECT_EQ("LevelOrder", made->object().name());
    EXPECT_EQ(made, LevelOrder::instance());
    // Counted after the second request, so it also shows that the default instance is made and
    // reported just once.
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_EQ("No Resource with name \"LevelOrder\" found. Creating default instance.", log.errors[0]);
}

TEST(ResourceableSingleton, TheShippedDayTableIsFoundByItsClassName) {
    // The component types are registered before the table is first requested, since loading the
    // shipped data has to create them by name.
    registerShellComponents();
    registerCalendarComponents();
    LogCapture log;
    World world;
    LevelOrder* order = LevelOrder::instance();
    ASSERT_NE(nullptr, order);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_TRUE(order->object().isPrototype()) << "used as loaded, not cloned";
    ASSERT_EQ(24u, order->m_arLevels.size());
    std::set<GameKey> keys;
    for (const auto& day : order->m_arLevels) {
        keys.insert(day.m_eKey);
        EXPECT_FALSE(day.m_strNameEnglish.empty());
        EXPECT_FALSE(day.m_strNameGerman.empty());
    }
    // A set drops duplicates: with 24 entries, one repeated game would leave 23 keys.
    EXPECT_EQ(24u, keys.size()) << "every game once";
    EXPECT_EQ(order, LevelOrder::instance());
    world.service<Resources>().unloadUnused();
    EXPECT_EQ(order, LevelOrder::instance()) << "kept across unloading";
}

} // namespace
} // namespace yb
