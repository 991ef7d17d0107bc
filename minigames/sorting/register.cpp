/*
 * Enters the Sorting game mode and its boxes in the shared component registry.
 */
#include "minigames/sorting/register.h"

#include "engine/core/registry.h"
#include "minigames/sorting/sorting.h"

namespace yb {

void registerSortingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<GameModeSorting>();
    r.add<SortingBox>();
}

} // namespace yb
