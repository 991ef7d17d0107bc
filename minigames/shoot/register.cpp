/*
 * Adds the game mode, the sack and its catching volume to the shared component registry.
 */
#include "minigames/shoot/register.h"

#include "engine/core/registry.h"
#include "minigames/shoot/shoot.h"

namespace yb {

void registerShootComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeSack>();
    r.add<ShootSack>();
    r.add<ShootSackCatcher>();
}

} // namespace yb
