// yulebox: the game. With --headless it runs without a window, driven by an input script.
#include "app/game.h"
#include "app/runner.h"

#ifdef __EMSCRIPTEN__
#include "web_page.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    return yb::runInPage(argc, argv);
#else
    return yb::runFromCommandLine(argc, argv, yb::yuleboxGame());
#endif
}
