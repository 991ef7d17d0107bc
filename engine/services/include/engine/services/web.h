#pragma once
// The one blocking web call of the game: download a text with a time-out.
#include <cstddef>
#include <string>
#include <string_view>

namespace yb {

struct WebResult {
    bool ok = false;   // the transfer finished and the status is 2xx
    long status = 0;   // the HTTP status, 0 when no answer came
    std::string body;  // the answer's body as received (also for an error status); empty if too big
    std::string error; // why it is not ok; empty when ok
};

// GETs `url` and waits for the answer, at most `timeoutSeconds` (connection included; must be
// positive). An answer body of more than `maxBytes` is refused. Only http and https addresses are
// fetched; up to three redirects are followed, to http or https only. Every failure (bad address,
// other scheme, no network, time-out, error status, too big) is reported in the result; nothing
// throws. Callable from any thread.
WebResult download(std::string_view url, double timeoutSeconds, std::size_t maxBytes);

} // namespace yb
