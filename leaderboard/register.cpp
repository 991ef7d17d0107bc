/*
 * Enters the leaderboard screen, its rows, the score browser and the inert social network
 * components in the shared component registry, for scene files.
 */
#include "leaderboard/register.h"

#include "engine/core/registry.h"
#include "leaderboard/leaderboard_manager.h"

namespace yb {

void registerLeaderboardComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<LeaderBoardManager>();
    registry.add<UILeaderBoardEntry>();
    registry.add<MenuGameScores>();
    registry.add<UIButtonFBLogin>();
    registry.add<FBInit>();
    registry.add<FacebookInOut>();
}

} // namespace yb
