/*
 * Adds the game mode, the present's zone and the block mover to the registry.
 */
#include "minigames/rushhour/register.h"

#include "engine/core/registry.h"
#include "minigames/rushhour/rushhour.h"

namespace yb {

void registerRushHourComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeRushHour>();
    r.add<RushHourGift>();
    r.add<BlockMover>();
}

} // namespace yb
