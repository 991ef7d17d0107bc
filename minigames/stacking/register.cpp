/*
 * Adds the four component types to the one shared registry; PresentWrap, a plain struct, gets no
 * entry.
 */
#include "minigames/stacking/register.h"

#include "engine/core/registry.h"
#include "minigames/stacking/stacking.h"

namespace yb {

void registerStackingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeStacking>();
    r.add<StackingManager>();
    r.add<StackableBlock>();
    r.add<PresentWrapping>();
}

} // namespace yb
