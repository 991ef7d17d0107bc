/*
 * Adds the game mode, block, part and checker types to the one shared component registry.
 */
#include "minigames/tetris/register.h"

#include "engine/core/registry.h"
#include "minigames/tetris/tetris.h"

namespace yb {

void registerTetrisComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeTetris>();
    r.add<TetrisBlock>();
    r.add<TetrisPart>();
    r.add<TetrisChecker>();
}

} // namespace yb
