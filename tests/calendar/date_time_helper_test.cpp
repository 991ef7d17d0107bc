/*
 * Checks how the calendar's clock is made from the fixed device time plus an offset, and how that
 * offset is read, stored and set from a web answer. The offset lives in a static value that is
 * filled from the store on first use, so a test must write the store before it asks for the time.
 * The web host is static too and is cleared again by the tests that fetch. Synchronising runs from
 * the host's reply through the parser and a range check to the store, and a failure at any stage
 * must leave both the stored and the cached offset as they were.
 */
#include "calendar/date_time_helper.h"

#include "engine/core.h"
#include "engine/store/store.h"

#include "../engine/core/probe.h"
#if YB_WEB_CLIENT
#include "../engine/services/test_server.h"
#endif

#include "../support/mutator.h"

#include <cmath>
#include <gtest/gtest.h>

namespace yb {
namespace {

using namespace std::chrono;

class DateTimeHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cached offset outlives a test because it is static. Left filled, it would be
        // returned in place of the value the next test puts in its new store.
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
    // 90.5 minutes are 5430 seconds, that is 1 h 30 min 30 s. The half minute shows that fractions
    // survive the conversion, and 90.5 has an exact float form, so the comparison needs no
    // tolerance.
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 90.5f);
    EXPECT_EQ(sys_seconds(seconds(1607731800)) + hours(1) + minutes(30) + seconds(30),
              DateTimeHelper::s_dateTimeSynched());
    // Read once per run: a later change in the store is not seen until the offset is set.
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 0.0f);
    EXPECT_EQ(minutes(90) + seconds(30), DateTimeHelper::s_timeSpanOffset());
}

TEST_F(DateTimeHelperTest, SettingTheOffsetPersistsItInMinutes) {
    // The setter must update the store and the cached value together: the first check reads the
    // store, the second the resulting clock, 1607731800 - 600 = 1607731200.
    DateTimeHelper::setTimeSpanOffset(-minutes(10));
    EXPECT_FLOAT_EQ(-10.0f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES"));
    EXPECT_EQ(sys_seconds(seconds(1607731200)), DateTimeHelper::s_dateTimeSynched());
}

#if YB_WEB_CLIENT
// The device runs 10 minutes ahead of the web answer 1607731200 (2020-12-12 00:00:00 UTC).
TEST_F(DateTimeHelperTest, SynchronisingAgainstTheWebTimeSetsTheOffset) {
    // The offset is web time minus device time: 1607731200 - 1607731800 = -600 s, stored as -10
    // minutes.
    test::TestServer server(test::httpReply(200, "OK", "[{\"anon\":1607731200}]"));
    DateTimeHelper::setWebTimeHost(server.host());
    EXPECT_TRUE(DateTimeHelper::bDateTimeFB());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The rest of the request is left open here.
    EXPECT_EQ(server.request().rfind("GET /method/fql.query?query=SELECT+now%28%29", 0), 0u);
    EXPECT_FLOAT_EQ(-10.0f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES"));
    EXPECT_EQ(-minutes(10), DateTimeHelper::s_timeSpanOffset());
    EXPECT_EQ(sys_seconds(seconds(1607731200)), DateTimeHelper::s_dateTimeSynched());
    // The host setting would otherwise outlast the local server and point later tests at an
    // address where nothing answers.
    DateTimeHelper::setWebTimeHost("");
}

TEST_F(DateTimeHelperTest, AFailedOrGarbledSynchronisationChangesNothing) {
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::string> log;
    };
    const std::string garbled = "[{\"anon\":soon}]", shortAnswer = "[{\"anon";
    // The line feed and the escape character come from the remote side. Written to the log
    // unchanged, they could start a false line or control a terminal, so the expected entry shows
    // them as visible escapes on one line.
    const std::string forging = "[{\"anon\":1\nerror: injected\x1b[2J}]";
    // The expected log tells two kinds of failure apart. A reply that was fetched but can't be
    // read is logged as its own text, even when that is empty. A fetch that fails, here through
    // its status or its size, gives the fixed message followed by an empty line.
    const Case cases[] = {
        {"garbled", test::httpReply(200, "OK", garbled), {garbled}},
        {"short", test::httpReply(200, "OK", shortAnswer), {shortAnswer}},
        {"forging a log line", test::httpReply(200, "OK", forging), {"[{\"anon\":1\\nerror: injected\\x1b[2J}]"}},
        {"empty", test::httpReply(200, "OK", ""), {""}},
        {"error status",
         test::httpReply(503, "Busy", "[{\"anon\":1607731200}]"),
         {"Couldn't get synched DateTime", ""}},
        {"too big", test::httpReply(200, "OK", "[{\"anon\":" + std::string(5000, '1') + "}]"),
         {"Couldn't get synched DateTime", ""}},
    };
    // A value other than zero is needed here: with zero, an offset wrongly reset to its default
    // would look the same as one left alone.
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 90.5f);
    for (const auto& c : cases) {
        test::TestServer server(c.reply);
        DateTimeHelper::setWebTimeHost(server.host());
        test::LogCapture log;
        EXPECT_FALSE(DateTimeHelper::bDateTimeFB()) << c.what;
        EXPECT_EQ(c.log, log.lines) << c.what;
        EXPECT_FLOAT_EQ(90.5f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES")) << c.what;
        // The first case fills the cache from the store and later ones read the cache, so the
        // store and the cached value are checked separately in every round.
        EXPECT_EQ(minutes(90) + seconds(30), DateTimeHelper::s_timeSpanOffset()) << c.what;
    }
    DateTimeHelper::setWebTimeHost("");
}
#endif

// A damaged stored value must not lock the calendar or overflow the time arithmetic.
TEST_F(DateTimeHelperTest, AStoredOffsetBeyondTenYearsIsRefused) {
    // 3652.5 * 1440 = 5259600. This is below 2^24, so a float still holds single minutes and the
    // cases one minute beyond the limit are truly different values.
    constexpr int kTenYears = 5259600; // minutes in 3652.5 days
    struct Case {
        float minutes;
        bool refused;
    };
    // The fourth value is 9223371132764160000 ms and fits in 64 bits by itself, with about 9.04e11
    // ms to spare. Adding the device time of about 1.6077e12 ms would overflow, so a check on the
    // conversion alone isn't enough. The last case shows that the limit itself is still accepted.
    const Case cases[] = {
        {1e30f, true},
        {std::numeric_limits<float>::infinity(), true},
        {-std::numeric_limits<float>::infinity(), true},
        {153722852212736.0f, true}, // in milliseconds just below the 64-bit limit
        {kTenYears + 1.0f, true},
        {-kTenYears - 1.0f, true},
        {-kTenYears, false},
    };
    for (const auto& c : cases) {
        // Without this reset the first case's result would stay cached and the other stored values
        // would never be read.
        DateTimeHelper::s_timeSpanOffsetValue.reset();
        world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", c.minutes);
        test::LogCapture log;
        const auto expected = c.refused ? milliseconds(0) : duration_cast<milliseconds>(minutes(-kTenYears));
        EXPECT_EQ(expected, DateTimeHelper::s_timeSpanOffset()) << c.minutes;
        EXPECT_EQ(sys_seconds(seconds(1607731800)) + expected, DateTimeHelper::s_dateTimeSynched()) << c.minutes;
        // Both calls above need the offset, yet a refused value is reported once, not once per
        // call.
        EXPECT_EQ(c.refused ? 1u : 0u, log.errors.size()) << c.minutes;
        // Refusing a value doesn't repair the store: the damaged number stays there.
        EXPECT_FLOAT_EQ(c.minutes, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES")) << c.minutes;
    }
}

#if YB_WEB_CLIENT
TEST_F(DateTimeHelperTest, AWebTimeBeyondTenYearsFromTheDeviceIsRefused) {
    // These answers have the form of numbers, so it is their distance from the device clock that
    // rules them out. The last one is the close case: 1923350400 - 1607731800 = 315618600 s, which
    // is 42600 s more than the 315576000 s in 3652.5 days.
    const char* answers[] = {
        "[{\"anon\":1e17}]",
        "[{\"anon\":1e300}]",
        "[{\"anon\":-1e17}]",
        "[{\"anon\":1923350400}]", // 2030-12-12: ten calendar years are 3653 days
    };
    world.service<Store>().setFloat("TIMESPAN_OFFSET_MINUTES", 90.5f);
    for (const char* answer : answers) {
        test::TestServer server(test::httpReply(200, "OK", answer));
        DateTimeHelper::setWebTimeHost(server.host());
        test::LogCapture log;
        EXPECT_FALSE(DateTimeHelper::bDateTimeFB()) << answer;
        EXPECT_EQ(1u, log.errors.size()) << answer;
        EXPECT_FLOAT_EQ(90.5f, world.service<Store>().getFloat("TIMESPAN_OFFSET_MINUTES")) << answer;
        EXPECT_EQ(minutes(90) + seconds(30), DateTimeHelper::s_timeSpanOffset()) << answer;
    }
    DateTimeHelper::setWebTimeHost("");
}
#endif

TEST_F(DateTimeHelperTest, WithoutAHostNothingIsFetched) {
    DateTimeHelper::setWebTimeHost("");
    test::LogCapture log;
    EXPECT_FALSE(DateTimeHelper::bDateTimeFB());
    EXPECT_EQ((std::vector<std::string>{"Couldn't get synched DateTime", ""}), log.lines);
    // A failed attempt must not create the key, not even with a zero in it.
    EXPECT_FALSE(world.service<Store>().hasKey("TIMESPAN_OFFSET_MINUTES"));
}

TEST(DateTimeHelperAnswer, TheMiddleOfTheAnswerIsTheUnixTime) {
    struct Case {
        std::string answer;
        std::optional<double> seconds;
    };
    // The head counts 9 characters and the tail 2, so an answer needs at least 12 to leave
    // anything to read. In the third case 13 - 9 - 2 leaves "42". What is left must be a number to
    // its last character, which is why "12ab" gives nothing rather than 12.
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
    // The characters offered are those of the answer's punctuation and of number syntax, so many
    // changed answers stay close to valid. With "e" among them an exponent can exceed the range of
    // a double, and such a result must not come back as infinity.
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
    // Without a host the whole URL is empty, rather than an address with a gap where the host
    // belongs.
    EXPECT_EQ("", DateTimeHelper::s_strFBUnixTimeURL);
    DateTimeHelper::setWebTimeHost("time.example.org");
    EXPECT_EQ("http://time.example.org/method/"
              "fql.query?query=SELECT+now%28%29+FROM+link_stat+WHERE+url+%3D+%271.2%27&format=json",
              DateTimeHelper::s_strFBUnixTimeURL);
}

} // namespace
} // namespace yb
