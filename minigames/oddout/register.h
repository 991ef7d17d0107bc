#pragma once

namespace yb {

// Registers the Odd one out component types with the component registry (once is enough).
void registerOddOutComponents();

} // namespace yb
