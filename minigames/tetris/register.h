#pragma once
namespace yb {
// Makes the falling-block game's component types known to scene files. Call once at start-up.
void registerTetrisComponents();
} // namespace yb
