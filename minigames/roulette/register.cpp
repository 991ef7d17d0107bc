/*
 * Adds the game's one component type, GameModeRoulette, to the shared component registry.
 */
#include "minigames/roulette/register.h"

#include "engine/core/registry.h"
#include "minigames/roulette/roulette.h"

namespace yb {

void registerRouletteComponents() {
    ComponentRegistry::instance().add<GameModeRoulette>();
}

} // namespace yb
