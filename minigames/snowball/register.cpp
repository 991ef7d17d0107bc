/*
 * Adds the five Snowball component types to the one shared registry, so scenes can use them.
 */
#include "minigames/snowball/register.h"

#include "engine/core/registry.h"
#include "minigames/snowball/snowball.h"

namespace yb {

void registerSnowBallComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeSnowRoll>();
    r.add<SnowRoll>();
    r.add<TiltControl>();
    r.add<LookAt>();
    r.add<SnowGrid>();
}

} // namespace yb
