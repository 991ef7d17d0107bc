#include "calendar/register.h"

#include "calendar/calendar_door.h"
#include "calendar/calendar_door_uvs.h"
#include "engine/core/registry.h"

namespace yb {

void registerCalendarComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<CalendarDoor>();
    r.add<CalendarDoorUVs>();
}

} // namespace yb
