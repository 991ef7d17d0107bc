/*
 * Adds six component types to the shared registry; a new menu component needs its own add line
 * here besides its YB_COMPONENT mark.
 */
#include "menus/register.h"

#include "engine/core/registry.h"
#include "menus/calendar_door.h"
#include "menus/calendar_door_uvs.h"
#include "menus/debug_tools.h"
#include "menus/menu_start.h"

namespace yb {

void registerMenuComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<MenuStart>();
    registry.add<DebugSceneMenu>();
    registry.add<DebugSaves>();
    registry.add<DateTimeDebug>();
    registry.add<CalendarDoor>();
    registry.add<CalendarDoorUVs>();
}

} // namespace yb
