#pragma once

namespace yb {

// Registers the Christmas presents component types with the component registry (once is enough).
void registerChristmasComponents();

} // namespace yb
