#pragma once

namespace yb {

// Registers the Roulette component types with the component registry (once is enough).
void registerRouletteComponents();

} // namespace yb
