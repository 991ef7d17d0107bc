/*
 * Looks up the current store for saving and loading, and logs when there is none.
 */
#include "toolkit/pref_save_load.h"

namespace yb {

Store* PrefSaveLoad::currentStore() {
    Store* store = Store::current();
    if (!store) logError("PrefSaveLoad: no world is running, so there is no store");
    return store;
}

} // namespace yb
