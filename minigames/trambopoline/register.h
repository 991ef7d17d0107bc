#pragma once

namespace yb {

// Registers the Trambopoline component types with the component registry (once is enough).
void registerTrambopolineComponents();

} // namespace yb
