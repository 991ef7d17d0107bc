/*
 * Adds the game mode, the catcher and the drain of Catch to the shared component registry.
 */
#include "minigames/catch/register.h"

#include "engine/core/registry.h"
#include "minigames/catch/catch.h"

namespace yb {

void registerCatchComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeCatch>();
    r.add<ControllableCatcher>();
    r.add<CatchDrain>();
}

} // namespace yb
