#include "engine/services/web.h"

#include "url.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace yb {

namespace {

struct Body {
    std::string text;
    std::size_t maxBytes;
    bool tooBig = false;
};

// Stops the transfer at the cap: an answer without a length, or one that lies about it, must not
// fill the memory.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (n > body->maxBytes - body->text.size()) {
        body->tooBig = true;
        return 0;
    }
    body->text.append(data, n);
    return n;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

WebResult failure(std::string why) {
    WebResult r;
    r.error = std::move(why);
    return r;
}

} // namespace

WebResult download(std::string_view url, double timeoutSeconds, std::size_t maxBytes) {
    if (!detail::hasWebScheme(url)) return failure(fmt::format("not an http or https address: {}", url));
    if (!(timeoutSeconds > 0)) return failure("the time-out must be positive");

    // curl_global_init is not thread-safe; do it once for the whole program.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return failure("the web client could not be started");

    WebResult result;
    Body body{{}, maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    std::string address(url);
    auto timeoutMs = static_cast<long>(std::ceil(timeoutSeconds * 1000.0));
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: they would reach the game's other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    // Refuses early when the answer announces its length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (body.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = fmt::format("the answer is larger than {} bytes", maxBytes);
    } else if (code != CURLE_OK) {
        result.error = message[0] ? message : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
    } else if (result.status < 200 || result.status > 299) {
        result.error = fmt::format("HTTP status {}", result.status);
    } else {
        result.ok = true;
    }
    if (!body.tooBig) result.body = std::move(body.text);
    return result;
}

} // namespace yb
