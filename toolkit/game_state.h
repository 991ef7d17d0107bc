#pragma once
// What toolkit behaviours need to know about the running game, without depending on the game
// mode framework (which builds on the toolkit): the framework registers its answers here.
#include "engine/core/world.h"

#include <functional>

namespace yb {

// Registered by the current game mode at its creation (one per world; a later registration
// replaces the earlier one). The query should hold a handle to its game mode, so that it answers
// "not paused" once that game mode is gone.
void setGamePausedQuery(World& _world, std::function<bool()> _query);
// True while the current game mode reports itself paused; false when none registered a query.
bool gameIsPaused(World& _world);

} // namespace yb
