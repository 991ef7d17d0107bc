#pragma once

namespace yb {

// Registers the Shoot component types with the component registry (once is enough).
void registerShootComponents();

} // namespace yb
