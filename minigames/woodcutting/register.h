#pragma once

namespace yb {

// Registers the Wood cutting component types with the component registry (once is enough).
void registerWoodCuttingComponents();

} // namespace yb
