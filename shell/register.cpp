/*
 * Registers the shell's component types in the shared registry and installs the function through
 * which toolkit code plays one-shot sounds, so the toolkit needs no knowledge of SoundManager.
 */
#include "shell/register.h"

#include "engine/core/registry.h"
#include "shell/back_buttons.h"
#include "shell/center_on_child_offset.h"
#include "shell/loading_screen.h"
#include "shell/loca_toggle.h"
#include "shell/sound_manager.h"
#include "shell/toggleable_panel.h"
#include "shell/tutorial_screen.h"
#include "toolkit/one_shot_sound.h"

namespace yb {

void registerShellComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<LoadingScreen>();
    registry.add<LoadNext>();
    registry.add<LoadSceneUP>();
    registry.add<SoundManager>();
    registry.add<UIToggleablePanel>();
    registry.add<BackButtonQuit>();
    registry.add<BackButtonLoadScene>();
    registry.add<UIButtonBackLoadScene>();
    registry.add<TutorialScreen>();
    registry.add<LocaToggle>();
    registry.add<UICenterOnChildOffset>();
    // Toolkit behaviours (JuiceTween) play their one-shots through the sound manager.
    setOneShotPlayer([](const Res<AudioClip>& _clip) {
        // The manager is looked up at each call instead of being captured, so the hook can be
        // installed before one exists. Without a manager the clip is dropped.
        if (auto* manager = SoundManager::instance()) manager->playOneShot(_clip);
    });
}

} // namespace yb
