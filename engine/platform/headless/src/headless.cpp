/*
 * Writes the requested address to the log as one line.
 */
#include "engine/platform/headless.h"

#include "engine/core/log.h"

#include <string>

namespace yb {

void HeadlessPlatform::openUrl(std::string_view url) { logLine("Open URL: " + std::string(url)); }

} // namespace yb
