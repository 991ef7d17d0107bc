#pragma once
// main() of a scenario binary: the real game, plus what the scenario adds to each fresh world
// (its own component types, a probe object) after the game's set-up has run.
#include "app/game.h"
#include "app/runner.h"

#include <functional>

namespace yb::test {

inline int runScenarioGame(int argc, char** argv, std::function<void(World&)> addToWorld) {
    GameHooks game = yuleboxGame();
    game.setUp = [setUp = game.setUp, addToWorld](World& world, RunMode mode) {
        setUp(world, mode);
        addToWorld(world);
    };
    return runFromCommandLine(argc, argv, game);
}

} // namespace yb::test
