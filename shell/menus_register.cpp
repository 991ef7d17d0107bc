/*
 * Adds the start menu and three debug component types to the shared registry, before scenes that
 * use them load.
 */
#include "shell/menus_register.h"

#include "engine/core/registry.h"
#include "shell/debug_tools.h"
#include "shell/menu_start.h"

namespace yb {

void registerMenuComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<MenuStart>();
    registry.add<DebugSceneMenu>();
    registry.add<DebugSaves>();
    registry.add<DateTimeDebug>();
}

} // namespace yb
