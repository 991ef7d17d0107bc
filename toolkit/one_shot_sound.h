#pragma once
// One-shot sounds for toolkit behaviours. The sound manager lives in the shell, which builds on
// the toolkit, so the shell registers the player here at start-up.
#include "engine/audio/clip.h"
#include "engine/core/resource.h"

#include <functional>

namespace yb {

using OneShotPlayer = std::function<void(const Res<AudioClip>&)>;

// Process-wide; set once at start-up, from the main thread. An empty player unregisters.
void setOneShotPlayer(OneShotPlayer _player);
// Hands the clip to the registered player; without one nothing plays and the answer is false.
bool playOneShotSound(const Res<AudioClip>& _clip);

} // namespace yb
