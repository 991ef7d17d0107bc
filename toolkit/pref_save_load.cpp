#include "toolkit/pref_save_load.h"

namespace yb {

Store* PrefSaveLoad::currentStore() {
    World* world = World::current();
    if (!world) {
        logError("PrefSaveLoad: no world is running, so there is no store");
        return nullptr;
    }
    return &world->service<Store>();
}

} // namespace yb
