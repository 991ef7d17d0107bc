#pragma once

namespace yb {

// Makes the start menu and the debug screens known to scene files. Call once at start-up.
void registerMenuComponents();

} // namespace yb
