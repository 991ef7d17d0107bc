#include "game.h"

#include "engine/core.h"
#include "toolkit/register.h"

namespace yb {
namespace {

void registerGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerToolkitComponents();
}

} // namespace

GameHooks yuleboxGame() {
    GameHooks game;
    game.setUp = [](World&) { registerGameComponents(); };
    return game;
}

} // namespace yb
