/*
 * Enters the game mode and its layout behaviour in the shared component registry.
 */
#include "minigames/oddout/register.h"

#include "engine/core/registry.h"
#include "minigames/oddout/oddout.h"

namespace yb {

void registerOddOutComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeOddOut>();
    r.add<OddOutLayout>();
}

} // namespace yb
