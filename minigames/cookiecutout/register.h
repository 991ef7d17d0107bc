#pragma once

namespace yb {

// Registers the Cookie cut-out component types with the component registry (once is enough).
void registerCookieCutoutComponents();

} // namespace yb
