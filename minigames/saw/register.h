#pragma once

namespace yb {

// Registers the Saw component types with the component registry (once is enough).
void registerSawComponents();

} // namespace yb
