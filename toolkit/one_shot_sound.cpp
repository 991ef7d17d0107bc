/*
 * Holds one process-wide callable for playing clips, built on first use, so it can be set at any
 * point of start-up.
 */
#include "toolkit/one_shot_sound.h"

namespace yb {
namespace {

OneShotPlayer& player() {
    static OneShotPlayer s_player;
    return s_player;
}

} // namespace

void setOneShotPlayer(OneShotPlayer _player) {
    player() = std::move(_player);
}

bool playOneShotSound(const Res<AudioClip>& _clip) {
    if (!player()) return false;
    player()(_clip);
    return true;
}

} // namespace yb
