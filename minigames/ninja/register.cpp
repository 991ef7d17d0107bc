/*
 * Adds the mode, present and toucher types to the one shared component registry.
 */
#include "minigames/ninja/register.h"

#include "engine/core/registry.h"
#include "minigames/ninja/ninja.h"

namespace yb {

void registerNinjaComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeNinja>();
    r.add<NinjaObject>();
    r.add<NinjaToucher>();
}

} // namespace yb
