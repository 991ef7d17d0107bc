#pragma once

namespace yb {

// Registers the Gap component types with the component registry (once is enough).
void registerGapComponents();

} // namespace yb
