// yulebox: the game. With --headless it runs without a window, driven by an input script.
#include "app/options.h"
#include "app/runner.h"
#include "game.h"

#include "engine/core/log.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto parsed = yb::parseOptions(argc, argv);
    if (!parsed.ok()) {
        yb::logError(parsed.error);
        std::fputs(yb::usageText(argv[0]).c_str(), stderr);
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(yb::usageText(argv[0]).c_str(), stdout);
        return 0;
    }
    return yb::runHeadless(parsed.options, yb::yuleboxGame());
}
