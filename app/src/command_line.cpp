/*
 * Turns the command line into an exit status: 2 when parsing fails, 0 for help, otherwise whatever
 * the headless or windowed run returns.
 */
#include "app/options.h"
#include "app/runner.h"

#include "engine/core/log.h"

#include <cstdio>

namespace yb {

int runFromCommandLine(int argc, const char* const* argv, const GameHooks& game) {
    const auto parsed = parseOptions(argc, argv);
    if (!parsed.ok()) {
        logError(parsed.error);
        // Help that was asked for goes to stdout instead.
        std::fputs(usageText(argv[0]).c_str(), stderr);
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText(argv[0]).c_str(), stdout);
        return 0;
    }
    return parsed.options.headless ? runHeadless(parsed.options, game) : runWindow(parsed.options, game);
}

} // namespace yb
