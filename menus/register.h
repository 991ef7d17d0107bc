#pragma once

namespace yb {

// Makes the start menu, the calendar doors and the debug screens known to scene files. Call once at start-up.
void registerMenuComponents();

} // namespace yb
