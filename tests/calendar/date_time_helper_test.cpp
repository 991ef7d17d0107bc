#include "calendar/date_time_helper.h"

#include "engine/core.h"
#include "engine/store/store.h"

#include "../engine/core/probe.h"
#include "../engine/services/test_server.h"

#include "../support/mutator.h"

#include <cmath>
#include <gtest/gtest.h>

namespace yb {
namespace {

using namespace std::chrono;

class DateTimeHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateTimeHelper::s_timeSpanOffsetValue.reset();
        world.service<DeviceClock>().fix(kDevice);
    }
    void TearDown() override { DateTimeHelper::s_timeSpanOffsetValue.reset(); }

    static constexpr double kDevice = 1607731800.0; // 2020-12-12 00:10:00 UTC
    World world;
};

TEST_F(DateTimeHelperTest, WithoutAStoredOffsetTheDeviceTimeStands) {
    EXPECT_EQ(DateTimeHelper::TimeSpan(0), DateTimeHelper::s_timeSpanOffset());
    EXPECT_EQ(sys_seconds(seconds(1607731800)), DateTimeHelper::s_dateTimeSynched());
}

TEST_F(DateTimeHelperTest, AStoredOffsetInMinutesShiftsTheClock) {
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 90.5f);
    EXPECT_EQ(sys_seconds(seconds(1607731800)) + hours(1) + minutes(30) + seconds(30),
              DateTimeHelper::s_dateTimeSynched());
    // Read once per run: a later change in the store is not seen until the offset is set.
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 0.0f);
    EXPECT_EQ(minutes(90) + seconds(30), DateTimeHelper::s_timeSpanOffset());
}

TEST_F(DateTimeHelperTest, SettingTheOffsetPersistsItInMinutes) {
    DateTimeHelper::setTimeSpanOffset(-minutes(10));
    EXPECT_FLOAT_EQ(-10.0f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES"));
    EXPECT_EQ(sys_seconds(seconds(1607731200)), DateTimeHelper::s_dateTimeSynched());
}

// The device runs 10 minutes ahead of the web answer 1607731200 (2020-12-12 00:00:00 UTC).
TEST_F(DateTimeHelperTest, SynchronisingAgainstTheWebTimeSetsTheOffset) {
    test::TestServer server(test::httpReply(200, "OK", "[{\"anon\":1607731200}]"));
    DateTimeHelper::setWebTimeHost(server.host());
    EXPECT_TRUE(DateTimeHelper::bDateTimeFB());
    EXPECT_EQ(server.request().rfind("GET /method/fql.query?query=SELECT+now%28%29", 0), 0u);
    EXPECT_FLOAT_EQ(-10.0f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES"));
    EXPECT_EQ(-minutes(10), DateTimeHelper::s_timeSpanOffset());
    EXPECT_EQ(sys_seconds(seconds(1607731200)), DateTimeHelper::s_dateTimeSynched());
    DateTimeHelper::setWebTimeHost("");
}

TEST_F(DateTimeHelperTest, AFailedOrGarbledSynchronisationChangesNothing) {
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::string> log;
    };
    const std::string garbled = "[{\"anon\":soon}]", shortAnswer = "[{\"anon";
    const Case cases[] = {
        {"garbled", test::httpReply(200, "OK", garbled), {garbled}},
        {"short", test::httpReply(200, "OK", shortAnswer), {shortAnswer}},
        {"empty", test::httpReply(200, "OK", ""), {""}},
        {"error status",
         test::httpReply(503, "Busy", "[{\"anon\":1607731200}]"),
         {"Couldn't get synched DateTime", ""}},
    };
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 90.5f);
    for (const auto& c : cases) {
        test::TestServer server(c.reply);
        DateTimeHelper::setWebTimeHost(server.host());
        test::LogCapture log;
        EXPECT_FALSE(DateTimeHelper::bDateTimeFB()) << c.what;
        EXPECT_EQ(c.log, log.lines) << c.what;
        EXPECT_FLOAT_EQ(90.5f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES")) << c.what;
        EXPECT_EQ(minutes(90) + seconds(30), DateTimeHelper::s_timeSpanOffset()) << c.what;
    }
    DateTimeHelper::setWebTimeHost("");
}

TEST_F(DateTimeHelperTest, WithoutAHostNothingIsFetched) {
    DateTimeHelper::setWebTimeHost("");
    test::LogCapture log;
    EXPECT_FALSE(DateTimeHelper::bDateTimeFB());
    EXPECT_EQ((std::vector<std::string>{"Couldn't get synched DateTime", ""}), log.lines);
    EXPECT_FALSE(world.service<Store>().hasKey("TIMESPAN_OFFSET_MINUTES"));
}

TEST(DateTimeHelperAnswer, TheMiddleOfTheAnswerIsTheUnixTime) {
    struct Case {
        std::string answer;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"[{\"anon\":1607731200}]", 1607731200.0},
        {"[{\"anon\":1607731200.5}]", 1607731200.5},
        {"XXXXXXXXX42YY", 42.0}, // the head and tail are cut by length, not compared
        {"", std::nullopt},
        {"[{\"anon\":}]", std::nullopt}, // nothing left between head and tail
        {"[{\"anon", std::nullopt},      // shorter than head and tail
        {"[{\"anon\":soon}]", std::nullopt},
        {"[{\"anon\":12ab}]", std::nullopt},
        {"<html>502 Bad Gateway</html>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.seconds, DateTimeHelper::webSeconds(c.answer)) << c.answer;
}

TEST(DateTimeHelperAnswer, MutatedAnswersGiveANumberOrNothing) {
    test::Mutator mutator(20201212, "[]{}\":.e+-0123456789 ");
    for (int round = 0; round < 5000; ++round) {
        const std::string answer = mutator.mutate("[{\"anon\":1607731200}]");
        if (auto seconds = DateTimeHelper::webSeconds(answer)) {
            ASSERT_TRUE(std::isfinite(*seconds)) << answer;
        }
    }
}

TEST(DateTimeHelperAnswer, TheUrlIsBuiltFromTheHostSetting) {
    DateTimeHelper::setWebTimeHost("");
    EXPECT_EQ("", DateTimeHelper::s_strFBUnixTimeURL);
    DateTimeHelper::setWebTimeHost("time.example.org");
    EXPECT_EQ("http://time.example.org/method/"
              "fql.query?query=SELECT+now%28%29+FROM+link_stat+WHERE+url+%3D+%271.2%27&format=json",
              DateTimeHelper::s_strFBUnixTimeURL);
}

} // namespace
} // namespace yb
