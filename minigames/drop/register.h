#pragma once

namespace yb {

// Registers the Drop component types with the component registry (once is enough).
void registerDropComponents();

} // namespace yb
