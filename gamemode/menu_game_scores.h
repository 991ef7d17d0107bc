#pragma once
// The score browser's shared choice of game: the game last played or browsed, kept for the run.
// Every scoring game mode sets it at its creation so the browser opens on that game.
#include "gamemode/game_key.h"

namespace yb {

struct MenuGameScores {
    static inline GameKey s_eKeyCurrent = GameKey::Drop;
};

} // namespace yb
