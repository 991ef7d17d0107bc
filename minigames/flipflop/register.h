#pragma once

namespace yb {

// Registers the Flip-flop component types with the component registry (once is enough).
void registerFlipFlopComponents();

} // namespace yb
