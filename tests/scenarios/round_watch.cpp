// The real game with the round watcher (app/round_watch.h) for any mini-game's scenario.
#include "scenario_main.h"

#include "app/round_watch.h"

int main(int argc, char** argv) {
    static yb::RoundWatch watch;
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) { world.addFrameHooks(watch); });
}
