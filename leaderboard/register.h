#pragma once

namespace yb {

// Makes the leaderboard screen's component types known to scene files (the score browser
// among them). Call once at start-up.
void registerLeaderboardComponents();

} // namespace yb
