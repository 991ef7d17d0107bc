/*
 * Runs download() against a local server and checks how success, status, body and error text fit
 * together. The server answers once, so each case starts its own. A status of 0 means that no HTTP
 * answer was understood; once a status line has arrived its code is kept, even if the download
 * then fails.
 */
#include "engine/services/web.h"

#include "test_server.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using test::httpReply;
using test::TestServer;

// The cap in bytes for every download here. The test of the cap looks for the number 4096 in the
// error text, so the two change together.
constexpr std::size_t kCap = 4096;

TEST(Web, DownloadsTheAnswer) {
    const std::string body = "[{\"anon\":1607731200}]";
    TestServer server(httpReply(200, "OK", body));
    auto r = download(server.url("/method/fql.query?query=now&format=json"), 5.0, kCap);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, body);
    EXPECT_TRUE(r.error.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix: the path and query must arrive unaltered.
    EXPECT_EQ(server.request().rfind("GET /method/fql.query?query=now&format=json HTTP/1.1\r\n", 0), 0u);
}

TEST(Web, TimesOutWhenTheServerNeverAnswers) {
    // The silent server reads the request and sends nothing, so only the client's 0.3 second limit
    // ends the wait. The client's disconnect then lets the server thread finish.
    TestServer server("", true);
    auto r = download(server.url("/"), 0.3, kCap);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST(Web, FailedAnswersAreResults) {
    struct Case {
        const char* what;
        std::string reply;
        long status;
    };
    // In the last case 5 of the 100 announced bytes arrive before the connection closes: the
    // status stays 200, yet the download counts as failed.
    const Case cases[] = {
        {"error status keeps its body", httpReply(404, "Not Found", "no such page"), 404},
        {"redirect to a file is refused", httpReply(302, "Found", "", "Location: file:///etc/passwd\r\n"), 302},
        {"not an HTTP answer", "garbage without a status line\r\n\r\n", 0},
        {"answer cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestServer server(c.reply);
        auto r = download(server.url("/"), 5.0, kCap);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.error.empty());
        if (c.status == 404) {
            EXPECT_EQ(r.body, "no such page");
        }
    }
}

// Whether or not the answer states its length, nothing beyond the cap is kept.
TEST(Web, AnAnswerBeyondTheCapIsRefused) {
    // One byte too many, 4097. Dropping one character with substr(1) gives exactly 4096, which is
    // still accepted.
    const std::string big(kCap + 1, '7');
    struct Case {
        const char* what;
        std::string reply;
        bool ok;
    };
    const Case cases[] = {
        {"announced length", httpReply(200, "OK", big), false},
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, false},
        {"exactly the cap", httpReply(200, "OK", big.substr(1)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestServer server(c.reply);
        auto r = download(server.url("/"), 5.0, kCap);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        // A refused answer leaves an empty body, not its first 4096 bytes.
        EXPECT_EQ(r.body.size(), c.ok ? kCap : 0u);
        if (!c.ok) {
            EXPECT_NE(r.error.find("larger than 4096 bytes"), std::string::npos) << r.error;
        }
    }
}

TEST(Web, RefusesWithoutConnecting) {
    struct Case {
        std::string url;
        double timeout;
    };
    // A port nobody listens on: bound, then closed again.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    // The kernel chose the port, so its number must be read before the socket is closed.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    const std::string closedPort = fmt::format("http://127.0.0.1:{}/", ntohs(addr.sin_port));

    // The cases are schemes other than http, addresses lacking a scheme or host, time limits of
    // zero or less, and last the port without a listener. None of them gets as far as a status
    // line.
    for (const Case& c : {Case{"file:///etc/passwd", 1.0}, Case{"ftp://127.0.0.1/", 1.0}, Case{"127.0.0.1/x", 1.0},
                          Case{"", 1.0}, Case{"http://", 1.0}, Case{"http://127.0.0.1/", 0.0},
                          Case{"http://127.0.0.1/", -1.0}, Case{closedPort, 2.0}}) {
        SCOPED_TRACE(c.url);
        auto r = download(c.url, c.timeout, kCap);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
    }
}

} // namespace
} // namespace yb
