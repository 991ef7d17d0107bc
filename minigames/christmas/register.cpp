/*
 * Adds the game mode and its tappable part to the one shared component registry.
 */
#include "minigames/christmas/register.h"

#include "engine/core/registry.h"
#include "minigames/christmas/christmas.h"

namespace yb {

void registerChristmasComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeChristmas>();
    r.add<ChristmasObject>();
}

} // namespace yb
