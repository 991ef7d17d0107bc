#pragma once

namespace yb {

// Registers the Dizzy component types with the component registry (once is enough).
void registerDizzyComponents();

} // namespace yb
