#pragma once

namespace yb {

// Makes the calendar's component types known to scene files. Call once at start-up.
void registerCalendarComponents();

} // namespace yb
