/*
 * Adds the game mode, the block, its cutter and StrokeTrail to the one shared component registry.
 */
#include "minigames/woodcutting/register.h"

#include "engine/core/registry.h"
#include "minigames/woodcutting/woodcutting.h"

namespace yb {

void registerWoodCuttingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeWoodCutting>();
    r.add<WoodCuttable>();
    r.add<WoodCutter>();
    r.add<StrokeTrail>();
}

} // namespace yb
