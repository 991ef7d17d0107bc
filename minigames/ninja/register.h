#pragma once

namespace yb {

// Registers the Ninja component types with the component registry (once is enough).
void registerNinjaComponents();

} // namespace yb
