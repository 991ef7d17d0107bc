#pragma once

namespace yb {

// Makes the shell's component types known to scene files. Call once at start-up.
void registerShellComponents();

} // namespace yb
