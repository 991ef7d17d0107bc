#pragma once

namespace yb {

// Makes the day table known to scene files. Call once at start-up.
void registerCalendarComponents();

} // namespace yb
