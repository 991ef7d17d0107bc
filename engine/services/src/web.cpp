#include "engine/services/web.h"

#include "url.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>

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

// libcurl, and the thirty libraries it brings, is opened when the game first goes on the web:
// linked, loading it cost every start about 10 ms, also the many that never go online.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    std::string error; // why it could not be opened
};

template <class Fn>
bool symbol(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    return fn != nullptr;
}

Curl openCurl() {
    Curl c;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL); // kept open for the program
    if (!library) {
        c.error = dlerror();
        return c;
    }
    const bool all = symbol(library, "curl_global_init", c.globalInit) &&
                     symbol(library, "curl_easy_init", c.easyInit) && symbol(library, "curl_easy_setopt", c.setopt) &&
                     symbol(library, "curl_easy_perform", c.perform) &&
                     symbol(library, "curl_easy_getinfo", c.getinfo) &&
                     symbol(library, "curl_easy_strerror", c.strerror) &&
                     symbol(library, "curl_easy_cleanup", c.cleanup);
    if (!all) {
        c.error = "libcurl.so.4 lacks a function the game needs";
        c.easyInit = nullptr;
        return c;
    }
    c.globalInit(CURL_GLOBAL_DEFAULT);
    return c;
}

// Opened and initialised once for the whole program (curl_global_init is not thread-safe).
const Curl& curl() {
    static const Curl c = openCurl();
    return c;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl().cleanup(c); }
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

    const Curl& lib = curl();
    if (!lib.easyInit) return failure("the web client could not be started: " + lib.error);
    std::unique_ptr<CURL, CurlDeleter> handle(lib.easyInit());
    if (!handle) return failure("the web client could not be started");

    WebResult result;
    Body body{{}, maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    std::string address(url);
    auto timeoutMs = static_cast<long>(std::ceil(timeoutSeconds * 1000.0));
    CURL* c = handle.get();
    const auto setopt = lib.setopt;
    setopt(c, CURLOPT_URL, address.c_str());
    setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(c, CURLOPT_MAXREDIRS, 3L);
    setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No signals: they would reach the game's other threads.
    setopt(c, CURLOPT_NOSIGNAL, 1L);
    setopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    setopt(c, CURLOPT_WRITEDATA, &body);
    // Refuses early when the answer announces its length.
    setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    setopt(c, CURLOPT_ERRORBUFFER, message);

    CURLcode code = lib.perform(c);
    lib.getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (body.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = fmt::format("the answer is larger than {} bytes", maxBytes);
    } else if (code != CURLE_OK) {
        result.error = message[0] ? message : lib.strerror(code);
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
