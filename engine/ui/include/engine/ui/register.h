#pragma once

namespace yb {
// Makes the UI toolkit's components known to scene files.
void registerUiComponents();
} // namespace yb
