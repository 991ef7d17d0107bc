#pragma once
// Opening a link in the system's browser (the store page, the rating link).
#include <functional>
#include <string>
#include <string_view>

namespace yb {

class LinkOpener {
public:
    // Receives only web (http, https) and store (market) addresses.
    using Handler = std::function<void(const std::string& url)>;

    // Hands a web or store address to the handler and returns true. Any other address is
    // refused with an error line: a link must never start a local program or open a file.
    bool open(std::string_view url);

    // The platform backend puts the system's open call here. Without one (headless runs) a link
    // is written to the log as "open link: <url>". An empty handler restores that.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

private:
    Handler m_handler;
};

} // namespace yb
