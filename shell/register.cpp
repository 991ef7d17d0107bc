#include "shell/register.h"

#include "engine/core/registry.h"
#include "shell/level_order.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"
#include "shell/toggleable_panel.h"
#include "toolkit/one_shot_sound.h"

namespace yb {

void registerShellComponents() {
    ComponentRegistry::instance().add<LevelOrder>();
    // Toolkit behaviours (JuiceTween) play their one-shots through the sound manager.
    setOneShotPlayer([](const Res<AudioClip>& _clip) {
        if (auto* manager = SoundManager::instance()) manager->playOneShot(_clip);
    });
}

} // namespace yb
