#pragma once

namespace yb {

// Registers the Catch component types with the component registry (once is enough).
void registerCatchComponents();

} // namespace yb
