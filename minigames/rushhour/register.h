#pragma once

namespace yb {

// Registers the Rush hour component types with the component registry (once is enough).
void registerRushHourComponents();

} // namespace yb
