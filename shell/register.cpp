#include "shell/register.h"

#include "engine/core/registry.h"
#include "shell/level_order.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"
#include "shell/toggleable_panel.h"
#include "shell/tutorial_screen.h"

namespace yb {

void registerShellComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<LevelOrder>();
    r.add<LoadingScreen>();
    r.add<LoadNext>();
    r.add<LoadSceneUP>();
    r.add<SoundManager>();
    r.add<UIToggleablePanel>();
    r.add<TutorialScreen>();
}

} // namespace yb
