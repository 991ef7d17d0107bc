#pragma once

namespace yb {

// Registers the Whack component types with the component registry (once is enough).
void registerWhackComponents();

} // namespace yb
