/*
 * Enters Gap's mode, cookie marker, paddle and goal in the one ComponentRegistry instance.
 */
#include "minigames/gap/register.h"

#include "engine/core/registry.h"
#include "minigames/gap/gap.h"

namespace yb {

void registerGapComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeGap>();
    r.add<GapObject>();
    r.add<TrambopolineMovable>();
    r.add<GapGoal>();
}

} // namespace yb
