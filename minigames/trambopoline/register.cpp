/*
 * Adds the game mode, the trampoline, the catch box and the moving catcher to the shared component
 * registry.
 */
#include "minigames/trambopoline/register.h"

#include "engine/core/registry.h"
#include "minigames/trambopoline/trambopoline.h"

namespace yb {

void registerTrambopolineComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeTrambopoline>();
    r.add<Trambopoline>();
    r.add<TrambopolineCatchBox>();
    r.add<TrambopolineCatcher>();
}

} // namespace yb
