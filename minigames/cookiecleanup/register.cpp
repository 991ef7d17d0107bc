/*
 * Adds the belt game's four component types to the one shared registry, before a test builds any
 * game.
 */
#include "minigames/cookiecleanup/register.h"

#include "engine/core/registry.h"
#include "minigames/cookiecleanup/cookiecleanup.h"

namespace yb {

void registerCookieCleanUpComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeCookieCleanUp>();
    r.add<CleanableCookie>();
    r.add<CookieSelector>();
    r.add<ProductionLine>();
}

} // namespace yb
