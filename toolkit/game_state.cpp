/*
 * Keeps one callable per world in a world service and asks it for the paused state; no service or
 * an empty callable means false.
 */
#include "toolkit/game_state.h"

namespace yb {
namespace {

struct GamePausedQuery {
    std::function<bool()> query;
};

} // namespace

void setGamePausedQuery(World& _world, std::function<bool()> _query) {
    _world.service<GamePausedQuery>().query = std::move(_query);
}

bool gameIsPaused(World& _world) {
    auto* seam = _world.findService<GamePausedQuery>();
    return seam && seam->query && seam->query();
}

} // namespace yb
