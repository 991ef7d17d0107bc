#pragma once

namespace yb {

// Registers the Cookie clean-up component types with the component registry (once is enough).
void registerCookieCleanUpComponents();

} // namespace yb
