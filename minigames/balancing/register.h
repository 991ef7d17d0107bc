#pragma once

namespace yb {

// Registers the Balancing component types with the component registry (once is enough).
void registerBalancingComponents();

} // namespace yb
