/*
 * Adds the two Snowflakes component types to the shared component registry when called.
 */
#include "minigames/snowflakes/register.h"

#include "engine/core/registry.h"
#include "minigames/snowflakes/snowflakes.h"

namespace yb {

void registerSnowFlakesComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<FlakeSpawner>();
    r.add<FlakeToucher>();
}

} // namespace yb
