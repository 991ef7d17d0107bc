/*
 * Plays a prepared reply to a single client from a background thread, so that a test can call
 * blocking download code on its own thread. The constructor has the socket listening before the
 * thread starts, so a client may connect as soon as the object exists. The thread alone writes the
 * received request, and both request() and the destructor join it first. httpReply() builds
 * well-formed replies, but a test may pass any text.
 */
#pragma once
// A one-connection web server on the loopback for tests of code that downloads.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <thread>

namespace yb::test {

// It answers the first request with a fixed text, or (silent) accepts the connection and never answers.
class TestServer {
public:
    explicit TestServer(std::string reply, bool silent = false) : m_reply(std::move(reply)), m_silent(silent) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(listen(m_listen, 4), 0);
        // The address was bound with port 0, for which the kernel picks a free port; this reads
        // back which one.
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~TestServer() {
        // Waits for serve() to finish, up to 5 seconds if no client ever connects. The listening
        // socket is closed only afterwards, as the thread still uses it.
        if (m_thread.joinable()) m_thread.join();
        close(m_listen);
    }

    std::string host() const { return fmt::format("127.0.0.1:{}", m_port); }
    std::string url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", m_port, path); }
    // The request the server received; read after the download returned.
    const std::string& request() {
        // The join makes the thread's writes to m_request visible here without a lock. Later calls
        // find the thread joined and return at once.
        if (m_thread.joinable()) m_thread.join();
        return m_request;
    }

private:
    static bool readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    }
    void serve() {
        if (!readable(m_listen, 5000)) return;
        int client = accept(m_listen, nullptr, nullptr);
        if (client < 0) return;
        char buf[4096];
        // The request may arrive in pieces, so the search for the blank line that ends the headers
        // runs over all text so far. A request body is not waited for.
        while (m_request.find("\r\n\r\n") == std::string::npos && readable(client, 5000)) {
            auto n = read(client, buf, sizeof buf);
            if (n <= 0) break;
            m_request.append(buf, static_cast<std::size_t>(n));
        }
        if (m_silent) {
            // Hold the connection until the client gives up.
            while (readable(client, 5000) && read(client, buf, sizeof buf) > 0) {}
        } else {
            (void)!write(client, m_reply.data(), m_reply.size());
        }
        // Closing also marks the end of a reply that states no length.
        close(client);
    }

    std::string m_reply;
    bool m_silent;
    int m_listen = -1;
    int m_port = 0;
    std::string m_request;
    std::thread m_thread;
};

// The extra text must be whole header lines, each ending in CR LF, because the blank line before
// the body follows it directly.
inline std::string httpReply(int status, std::string_view reason, std::string_view body, std::string_view extra = "") {
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nConnection: close\r\n{}\r\n{}", status, reason,
                       body.size(), extra, body);
}

} // namespace yb::test
