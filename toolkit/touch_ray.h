#pragma once
// Which collider a tap lands on, and which way a swipe went: the questions every tapping and
// swiping game asks each frame.
#include "engine/physics.h"
#include "engine/render/camera.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace yb {

// The nearest collider under a press that began this frame, cast through `_cam` on the layers of
// `_layerMask` (bit n: layer n; -1 every layer), so a nearer collider shields what lies behind it.
// nullptr while the game is paused (see gameIsPaused), without a press, a camera or a hit, and for
// a press that went down on the UI. Valid until the end of the frame's update work.
Collider* colliderUnderPress(World& _world, const Camera* _cam, int _layerMask);

// The primary pointer read as a swipe, for a game mode that keeps where the press went down: a
// press this frame stores its pixel in `_v3Start` and whether it went down on the UI (the pause
// button) in `_bOnUi`; the release of a press that did not returns the way from there, in shares
// of the screen's width and height. A press and a release in one frame are both read, the press
// first, so a tap is a way of zero.
std::optional<glm::vec2> v2SwipeReleased(World& _world, glm::vec3& _v3Start, bool& _bOnUi);

} // namespace yb
