#pragma once

namespace yb {

// Registers the Sorting component types with the component registry (once is enough).
void registerSortingComponents();

} // namespace yb
