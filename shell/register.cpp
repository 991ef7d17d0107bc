#include "shell/register.h"

#include "engine/core/registry.h"
#include "shell/level_order.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"
#include "shell/toggleable_panel.h"

namespace yb {

void registerShellComponents() {
    ComponentRegistry::instance().add<LevelOrder>();
}

} // namespace yb
