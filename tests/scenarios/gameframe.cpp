// The game with a trivial mini-game for scenario tests of the game frame.
#include "app/game.h"
#include "app/runner.h"
#include "scenario_probes.h"

int main(int argc, char** argv) {
    yb::GameHooks game = yb::yuleboxGame();
    auto setUp = game.setUp;
    game.setUp = [setUp](yb::World& world, yb::RunMode mode) {
        yb::ComponentRegistry::instance().add<yb::TestGameMode>();
        setUp(world, mode);
    };
    return yb::runFromCommandLine(argc, argv, game);
}
