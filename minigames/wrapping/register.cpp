/*
 * Puts the wrapping game's mode, presents, hint and layout types into the one registry shared
 * through ComponentRegistry::instance().
 */
#include "minigames/wrapping/register.h"

#include "engine/core/registry.h"
#include "minigames/wrapping/wrapping.h"

namespace yb {

void registerWrappingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeWrapping>();
    r.add<Wrappable>();
    r.add<WrapHint>();
    r.add<WrapLayout>();
    r.add<UnWrappable>();
}

} // namespace yb
