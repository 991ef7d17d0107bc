#pragma once
// Which collider a tap lands on: the one question every tapping game asks each frame.
#include "engine/physics.h"
#include "engine/render/camera.h"

namespace yb {

// The nearest collider under a press that began this frame, cast through `_cam` on the layers of
// `_layerMask` (bit n: layer n; -1 every layer), so a nearer collider shields what lies behind it.
// nullptr while the game is paused (see gameIsPaused), without a press, a camera or a hit, and for
// a press that went down on the UI. Valid until the end of the frame's update work.
Collider* colliderUnderPress(World& _world, const Camera* _cam, int _layerMask);

} // namespace yb
