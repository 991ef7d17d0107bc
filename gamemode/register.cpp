/*
 * Adds the game modes, the in-game menu, the advert panels, the combo and the score feedback to
 * the shared registry that scene files draw on.
 */
#include "gamemode/register.h"

#include "engine/core/registry.h"
#include "gamemode/combo.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/menu_ingame.h"

namespace yb {

void registerGameModeComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameMode>();
    r.add<GameModeHighscore>();
    r.add<GameModeIncreasing>();
    r.add<GameModeTime>();
    r.add<MenuIngame>();
    r.add<AdvertiseWindow>();
    r.add<HouseAdCard>();
    r.add<Combo>();
    r.add<ScoreFeedback>();
}

} // namespace yb
