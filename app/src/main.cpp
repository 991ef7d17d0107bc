// yulebox: the game. With --headless it runs without a window, driven by an input script.
#include "app/game.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    return yb::runFromCommandLine(argc, argv, yb::yuleboxGame());
}
