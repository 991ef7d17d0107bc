/*
 * Adds the star behaviour of Balancing to the one shared component registry.
 */
#include "minigames/balancing/register.h"

#include "engine/core/registry.h"
#include "minigames/balancing/balancing.h"

namespace yb {

void registerBalancingComponents() {
    ComponentRegistry::instance().add<BalanceStar>();
}

} // namespace yb
