/*
 * Filters links by scheme, then passes them to the handler or the log; true means accepted, not
 * that anything opened.
 */
#include "engine/services/link.h"

#include "url.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace yb {

bool LinkOpener::open(std::string_view url) {
    if (!detail::hasLinkScheme(url)) {
        logError(fmt::format("open link: only web and store links are opened, not {}", url));
        return false;
    }
    if (m_handler) m_handler(std::string(url));
    else logLine(fmt::format("open link: {}", url));
    return true;
}

} // namespace yb
