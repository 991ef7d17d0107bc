#pragma once

namespace yb {

// Registers the Snowball component types with the component registry (once is enough).
void registerSnowBallComponents();

} // namespace yb
