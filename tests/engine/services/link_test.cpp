/*
 * Checks which addresses the link opener accepts and where they go: to the handler if one is set,
 * otherwise to a line in the log.
 */
#include "engine/services/link.h"

#include "../core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using test::LogCapture;

TEST(Link, HeadlessLogsTheLink) {
    LogCapture log;
    LinkOpener links;
    EXPECT_TRUE(links.open("https://example.org/yulebox"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"open link: https://example.org/yulebox"}));
}

TEST(Link, OnlyWebLinksReachThePlatform) {
    std::vector<std::string> opened;
    LinkOpener links;
    links.setHandler([&opened](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool passed;
    };
    for (Case c : {Case{"http://example.org", true}, Case{"HTTPS://example.org/a?b=c", true},
                   Case{"file:///etc/passwd", false}, Case{"market://details?id=x", true},
                   Case{"javascript:alert(1)", false}, Case{"example.org", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        opened.clear();
        EXPECT_EQ(links.open(c.url), c.passed);
        EXPECT_EQ(opened.size(), c.passed ? 1u : 0u);
        EXPECT_EQ(log.errors.size(), c.passed ? 0u : 1u);
        EXPECT_TRUE(log.lines.empty()) << "the platform's handler replaces the log line";
    }
    // Setting an empty handler brings the logging back.
    links.setHandler({});
    LogCapture log;
    links.open("http://example.org");
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace yb
