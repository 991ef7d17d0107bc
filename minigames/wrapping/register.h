#pragma once

namespace yb {

// Registers the Wrapping component types with the component registry (once is enough).
void registerWrappingComponents();

} // namespace yb
