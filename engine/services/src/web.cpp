#include "engine/services/web.h"

#include "url.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace yb {

namespace {

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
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

WebResult download(std::string_view url, double timeoutSeconds) {
    if (!detail::hasWebScheme(url)) return failure(fmt::format("not an http or https address: {}", url));
    if (!(timeoutSeconds > 0)) return failure("the time-out must be positive");

    // curl_global_init is not thread-safe; do it once for the whole program.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return failure("the web client could not be started");

    WebResult result;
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
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = message[0] ? message : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
    } else if (result.status < 200 || result.status > 299) {
        result.error = fmt::format("HTTP status {}", result.status);
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace yb
