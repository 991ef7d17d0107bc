#include "web_page.h"

#include "app/device_motion.h"
#include "app/game.h"
#include "app/round_watch.h"
#include "app/runner.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/store/store.h"

#include <emscripten.h>

namespace yb {

int runInPage(int argc, char** argv) {
    GameHooks game = yuleboxGame();
    game.setUp = [setUp = game.setUp](World& world, RunMode mode) {
        setUp(world, mode);
        // The save folder lives in memory; the page writes it through to IndexedDB.
        world.service<Store>().setCommitHook([] { EM_ASM({ if (Module.ybSyncSaves) Module.ybSyncSaves(); }); });
        static RoundWatch watch(RoundWatch::Clock::Shown);
        world.addFrameHooks(watch);
    };
    const int status = runFromCommandLine(argc, argv, game);
    // A running game's loop never returns here; only a start that failed does.
    if (status != 0) EM_ASM({ if (Module.ybStopped) Module.ybStopped($0); }, status);
    return status;
}

} // namespace yb

// The page's devicemotion listener: the reading in m/s² and the screen's orientation angle.
extern "C" EMSCRIPTEN_KEEPALIVE void yb_device_motion(float x, float y, float z, int screenAngle) {
    yb::World* world = yb::World::current();
    const auto tilt = yb::tiltFromDeviceMotion({x, y, z}, screenAngle);
    if (world && tilt) world->service<yb::Input>().setAcceleration(*tilt);
}
