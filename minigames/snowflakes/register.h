#pragma once

namespace yb {

// Registers the Snowflakes component types with the component registry (once is enough).
void registerSnowFlakesComponents();

} // namespace yb
