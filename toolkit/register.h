#pragma once

namespace yb {
// Makes the toolkit's behaviours known to scene files.
void registerToolkitComponents();
} // namespace yb
