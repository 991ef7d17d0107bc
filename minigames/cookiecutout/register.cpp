/*
 * Adds the cutting manager, the preview's CutOut and CollisionTest to the shared registry instance
 * by type.
 */
#include "minigames/cookiecutout/register.h"

#include "engine/core/registry.h"
#include "minigames/cookiecutout/cookiecutout.h"

namespace yb {

void registerCookieCutoutComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<CutOutManager>();
    r.add<CutOut>();
    r.add<CollisionTest>();
}

} // namespace yb
