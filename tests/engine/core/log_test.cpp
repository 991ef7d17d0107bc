#include "engine/core/log.h"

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

} // namespace
} // namespace yb
