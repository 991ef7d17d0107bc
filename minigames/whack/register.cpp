/*
 * Adds the four component types declared in whack.h to the one shared component registry.
 */
#include "minigames/whack/register.h"

#include "engine/core/registry.h"
#include "minigames/whack/whack.h"

namespace yb {

void registerWhackComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeWhack>();
    r.add<WhackField>();
    r.add<WhackSpawnable>();
    r.add<WhackToucher>();
}

} // namespace yb
