#pragma once

namespace yb {

// Registers the Stacking component types with the component registry (once is enough).
void registerStackingComponents();

} // namespace yb
