#pragma once

namespace yb {

// Makes every game of the games list known to scene files (the build writes its body from the
// list). Call once at start-up.
void registerMinigameComponents();

} // namespace yb
