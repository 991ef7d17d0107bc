#include "engine/core/log.h"

#include "support/counting_new.h"
#include "probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// Text from outside must not be able to write a line of its own or steer a terminal.
TEST(Log, ControlCharactersAreEscapedSoEveryLineStaysOne) {
    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"plain text stays as it is: \\ \" \xc3\xa4", "plain text stays as it is: \\ \" \xc3\xa4"},
        {"ok\nerror: injected", "ok\\nerror: injected"},
        {"line\r\nnext\tcolumn", "line\\r\\nnext\\tcolumn"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0here\x7f", 9), "nul\\x00here\\x7f"},
    };
    test::LogCapture log;
    for (const Case& c : cases) {
        logLine(c.text);
        logError(c.text);
    }
    ASSERT_EQ(log.lines.size(), std::size(cases));
    ASSERT_EQ(log.errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(log.lines[i], cases[i].logged);
        EXPECT_EQ(log.errors[i], cases[i].logged);
    }
}

// Games log in steady play (a script's missed tap, a score line): a line of ordinary length
// must cost no allocation, escaped or formatted; a longer one still logs whole.
TEST(Log, LinesCostNoHeapAllocationAndLongOnesLogWhole) {
    std::string last;
    last.reserve(4096);
    LogSink old = setLogSink([&last](LogLevel, std::string_view text) { last.assign(text); });
    const std::string name = "Present 3";
    const std::string longText(2000, 'x');

    const auto before = test::allocationsSoFar();
    logErrorf("tap: no active object \"{}\" at {:.1f}", name, 2.5f);
    const std::string_view formatted = "tap: no active object \"Present 3\" at 2.5";
    const bool formattedOk = last == formatted;
    logLine("one\ttwo\x1b");
    const bool escapedOk = last == "one\\ttwo\\x1b";
    const auto allocated = test::allocationsSoFar() - before;
    logLinef("{}|{}", longText, longText);
    setLogSink(std::move(old));

    EXPECT_EQ(allocated, 0u);
    EXPECT_TRUE(formattedOk);
    EXPECT_TRUE(escapedOk);
    EXPECT_EQ(last, longText + "|" + longText);
}

} // namespace
} // namespace yb
