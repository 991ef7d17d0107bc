/*
 * Enters each component type of the game in the shared ComponentRegistry; a new one needs its line
 * here.
 */
#include "minigames/drop/register.h"

#include "engine/core/registry.h"
#include "minigames/drop/drop.h"

namespace yb {

void registerDropComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeDrop>();
    r.add<Droppable>();
    r.add<Catcher>();
    r.add<DropHook>();
    r.add<DropDrain>();
}

} // namespace yb
