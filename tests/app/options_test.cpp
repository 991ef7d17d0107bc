/*
 * Feeds command lines to the option parser and compares the whole result, or a part of the error
 * text, with tables of expected outcomes. A good line is described by the changes it makes to
 * default options, so a field that changes unasked fails the test as well. The later tests call
 * the two helpers behind the options directly: the one that turns a UTC time into Unix seconds and
 * the one that works out how many frames a run lasts.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace yb {
namespace {

// Puts a program name in front, as a real argv has, so the parser must start at index 1. The
// pointers borrow from args, which has to outlive the call, and no null pointer closes the array:
// the count alone bounds it.
OptionsResult parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"yulebox"};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args)
        line += " " + a;
    return line;
}

struct GoodLine {
    std::vector<std::string> args;
    std::function<void(Options&)> expect; // applied to the defaults
};

// GoogleTest finds this overload by the argument's type and shows the command line when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << joined(c.args);
}

class GoodOptions : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodOptions, Parse) {
    const OptionsResult result = parse(GetParam().args);
    ASSERT_TRUE(result.ok()) << result.error;
    Options expected;
    // An empty function stands for "just the defaults"; calling it would throw
    // std::bad_function_call.
    if (GetParam().expect) GetParam().expect(expected);
    EXPECT_EQ(result.options, expected);
}

// Besides the plain forms, the table fixes some choices. A value may follow after a space or an
// equals sign. An option that needs a value takes the next argument even if it starts with dashes,
// so "--scene --frames" names a scene. Help wins over an unknown option beside it. The seed
// reaches up to 2^64 - 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodOptions,
    ::testing::Values(
        GoodLine{{}, {}}, GoodLine{{"--headless"}, [](Options& o) { o.headless = true; }},
        GoodLine{{"--headless", "--scene", "menu_start", "--frames", "600"},
                 [](Options& o) {
                     o.headless = true;
                     o.scene = "menu_start";
                     o.frames = 600;
                 }},
        GoodLine{{"--frames", "0"}, [](Options& o) { o.frames = 0; }},
        GoodLine{{"--seconds=2.5", "--dt", "0.02"},
                 [](Options& o) {
                     o.seconds = 2.5;
                     o.dt = 0.02;
                 }},
        GoodLine{{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = 18446744073709551615ull; }},
        GoodLine{{"--data-dir", "/tmp/yule box"}, [](Options& o) { o.dataDir = "/tmp/yule box"; }},
        GoodLine{{"--clock", "2026-12-10T08:00:00Z"}, [](Options& o) { o.clock = 1796889600; }},
        GoodLine{{"--lang", "de"}, [](Options& o) { o.lang = "de"; }},
        GoodLine{{"--lang=en"}, [](Options& o) { o.lang = "en"; }},
        GoodLine{{"--input", "play.txt", "--screenshot", "shot.png", "--at-frame", "10", "--frames", "10"},
                 [](Options& o) {
                     // The screenshot frame may equal the frame count: frame 10 of 10 is still
                     // part of the run.
                     o.inputFile = "play.txt";
                     o.screenshotFile = "shot.png";
                     o.atFrame = 10;
                     o.frames = 10;
                 }},
        GoodLine{{"--screenshot", "s.png", "--at-frame", "60", "--seconds", "1"},
                 [](Options& o) {
                     // One second at the default step of 1/60 s is 60 frames, so frame 60 is the
                     // last one allowed. The table of bad lines refuses 61 for the same length.
                     o.screenshotFile = "s.png";
                     o.atFrame = 60;
                     o.seconds = 1.0;
                 }},
        GoodLine{{"--screen", "720x1280"}, [](Options& o) { o.screen = {720, 1280}; }},
        GoodLine{{"--scene", "--frames"}, [](Options& o) { o.scene = "--frames"; }},
        GoodLine{{"--bogus", "--help"}, [](Options& o) { o.help = true; }},
        GoodLine{{"-h"}, [](Options& o) { o.help = true; }}));

struct BadLine {
    std::vector<std::string> args;
    std::string message; // a part of the error
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << joined(c.args);
}

class BadOptions : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadOptions, NameTheProblem) {
    const OptionsResult result = parse(GetParam().args);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line";
}

// Covers three kinds of failure: a malformed argument, a value out of range and options that do
// not fit together. A number must use up its whole text, so "1/60" is refused rather than read as
// 1, and a count too large for its type is reported as not a whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        BadLine{{"--bogus"}, "unknown option --bogus"}, BadLine{{"--bogus=3"}, "unknown option --bogus"},
        BadLine{{"-x"}, "unknown option -x"}, BadLine{{"menu_start"}, "unexpected argument 'menu_start'"},
        BadLine{{"--frames"}, "--frames needs a value"}, BadLine{{"--scene="}, "--scene needs a value"},
        BadLine{{"--headless=yes"}, "--headless takes no value"},
        BadLine{{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        BadLine{{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
        BadLine{{"--frames", "1.5"}, "not a whole number"},
        BadLine{{"--frames", "99999999999999999999"}, "not a whole number"},
        BadLine{{"--frames", "-1"}, "--frames: -1 is negative"},
        BadLine{{"--frames", "10", "--seconds", "1"}, "exclude each other"},
        BadLine{{"--seconds", "-0.5"}, "--seconds: -0.5 is negative"},
        BadLine{{"--seconds", "nan"}, "not a number of seconds"},
        BadLine{{"--dt", "0"}, "--dt: '0' is not a positive number"},
        BadLine{{"--dt", "inf"}, "not a positive number"}, BadLine{{"--dt", "1/60"}, "not a positive number"},
        BadLine{{"--seed", "-3"}, "--seed: '-3' is not a whole number"},
        BadLine{{"--clock", "2026-12-10 08:00:00"}, "--clock: '2026-12-10 08:00:00'"},
        BadLine{{"--clock", "2026-02-29T00:00:00Z"}, "universal time"},
        BadLine{{"--lang", "fr"}, "--lang: 'fr' is not one of de, en"},
        BadLine{{"--screenshot", "a.png"}, "--screenshot needs --at-frame"},
        BadLine{{"--at-frame", "3"}, "--at-frame needs --screenshot"},
        BadLine{{"--screen", "720"}, "not a screen size like 720x1280"},
        BadLine{{"--screen", "0x0"}, "not a screen size like 720x1280"},
        BadLine{{"--screenshot", "a.png", "--at-frame", "0"}, "not a frame number from 1"},
        BadLine{{"--screenshot", "a.png", "--at-frame", "11", "--frames", "10"},
                "--at-frame 11 is after the last frame (10)"},
        BadLine{{"--screenshot", "a.png", "--at-frame", "61", "--seconds", "1"},
                "after the last frame (60)"}));

// The second before 1970 gives -1, a valid result, so failure needs the separate empty optional.
TEST(ParseUtcTime, ConvertsToUnixSeconds) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1970-01-01T00:00:00Z", 0},          {"1969-12-31T23:59:59Z", -1},
        {"2024-02-29T23:59:59Z", 1709251199}, {"2026-12-10T08:00:00Z", 1796889600},
        {"2026-12-24T23:59:59Z", 1798156799},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(parseUtcTime(text), seconds) << text;
}

// The shape is fixed digit by digit: "+026-12-10T08:00:00Z" and "2026-1-010T08:00:00Z" have the
// right length and are still refused. February 29 passes in 2024 but not in 2023.
TEST(ParseUtcTime, RefusesWhatIsNotARealTimeInThatShape) {
    for (const char* text :
         {"", "2026-12-10", "2026-12-10T08:00:00", "2026-12-10T08:00:00+01:00", "2026-12-10t08:00:00z",
          "2026-12-10 08:00:00Z", "2026-12-10T08:00:00.5Z", "2023-02-29T00:00:00Z", "2026-00-10T00:00:00Z",
          "2026-13-10T00:00:00Z", "2026-12-32T00:00:00Z", "2026-12-00T00:00:00Z", "2026-12-10T24:00:00Z",
          "2026-12-10T08:60:00Z", "2026-12-10T08:00:60Z", "+026-12-10T08:00:00Z", "2026-1-010T08:00:00Z"}) {
        EXPECT_EQ(parseUtcTime(text), std::nullopt) << text;
    }
}

TEST(FrameLimit, FromFramesOrSeconds) {
    Options o;
    EXPECT_EQ(frameLimit(o), std::nullopt) << "run until quit";
    o.frames = 7;
    EXPECT_EQ(frameLimit(o), 7);

    // The parser refuses frames together with seconds, so the count is cleared before the length
    // in seconds is tried.
    o.frames.reset();
    // A part of a frame counts as a whole one: 1.01 s at 1/60 s is 60.6 frames and gives 61. A
    // quotient beyond the 64-bit range stops at INT64_MAX.
    const std::tuple<double, double, std::int64_t> cases[] = {
        {1.0, 1.0 / 60.0, 60},    {0.5, 0.02, 25}, {1.01, 1.0 / 60.0, 61},         {0.0, 1.0 / 60.0, 0},
        {45.0, 1.0 / 60.0, 2700}, {0.1, 0.3, 1},   {1e300, 1.0 / 60.0, INT64_MAX},
    };
    for (const auto& [seconds, dt, frames] : cases) {
        o.seconds = seconds;
        o.dt = dt;
        EXPECT_EQ(frameLimit(o), frames) << seconds << " s at " << dt;
    }
}

// The screenshot frame is the fallback length, so such a run ends by itself. A given length
// replaces it: 5 s at the default step gives 300 frames, not 90.
TEST(FrameLimit, AScreenshotRunEndsAfterItsFrameUnlessTheRunIsGivenALength) {
    Options o;
    o.screenshotFile = "shot.png";
    o.atFrame = 90;
    EXPECT_EQ(frameLimit(o), 90);
    o.frames = 200;
    EXPECT_EQ(frameLimit(o), 200);
    o.frames.reset();
    o.seconds = 5.0;
    EXPECT_EQ(frameLimit(o), 300);
}

} // namespace
} // namespace yb
