/*
 * Adds the day table's component type to the shared component registry.
 */
#include "calendar/register.h"

#include "calendar/level_order.h"
#include "engine/core/registry.h"

namespace yb {

void registerCalendarComponents() {
    ComponentRegistry::instance().add<LevelOrder>();
}

} // namespace yb
