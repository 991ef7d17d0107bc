/*
 * Adds the game mode, the cookie and the screen layout to the one shared ComponentRegistry.
 */
#include "minigames/flipflop/register.h"

#include "engine/core/registry.h"
#include "minigames/flipflop/flipflop.h"

namespace yb {

void registerFlipFlopComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeFlipFlop>();
    r.add<FlipFlopCookie>();
    r.add<FlipFlopLayout>();
}

} // namespace yb
