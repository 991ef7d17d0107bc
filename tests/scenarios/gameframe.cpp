// The game with a trivial mini-game for scenario tests of the game frame.
#include "scenario_main.h"
#include "scenario_probes.h"

int main(int argc, char** argv) {
    return yb::test::runScenarioGame(
        argc, argv, [](yb::World&) { yb::ComponentRegistry::instance().add<yb::TestGameMode>(); });
}
