/*
 * Adds the saw game's three component types to the one shared ComponentRegistry instance.
 */
#include "minigames/saw/register.h"

#include "engine/core/registry.h"
#include "minigames/saw/saw.h"

namespace yb {

void registerSawComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeSaw>();
    r.add<Saw>();
    r.add<SpawnableTree>();
}

} // namespace yb
