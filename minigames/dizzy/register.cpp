/*
 * Adds the game mode alone; DizzyObject, a toolkit type, isn't added here.
 */
#include "minigames/dizzy/register.h"

#include "engine/core/registry.h"
#include "minigames/dizzy/dizzy.h"

namespace yb {

void registerDizzyComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeDizzy>();
}

} // namespace yb
