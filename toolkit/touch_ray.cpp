/*
 * Turns the current frame's pointer state into a picked collider or a swipe vector. The pick keeps
 * nothing between calls. The swipe keeps its start in two variables the caller owns, so it must be
 * called on the frame of the press as well as on that of the release.
 */
#include "toolkit/touch_ray.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"
#include "toolkit/game_state.h"

#include <limits>

namespace yb {

Collider* colliderUnderPress(World& _world, const Camera* _cam, int _layerMask) {
    const Input& input = _world.service<Input>();
    if (gameIsPaused(_world) || !input.pointerPressed() || !_cam || uiHoldsPointer(_world)) return nullptr;
    const Ray ray = _cam->screenPointToRay(input.pointerPosition());
    auto hit = Physics::of(_world).raycast(ray, std::numeric_limits<float>::infinity(),
                                           static_cast<LayerMask>(_layerMask));
    return hit ? hit->collider : nullptr;
}

std::optional<glm::vec2> v2SwipeReleased(World& _world, glm::vec3& _v3Start, bool& _bOnUi) {
    const Input& input = _world.service<Input>();
    if (input.pointerPressed()) {
        _bOnUi = uiHoldsPointer(_world);
        _v3Start = glm::vec3(input.pointerPosition(), 0.0f);
    }
    if (!input.pointerReleased() || _bOnUi) return std::nullopt;
    const glm::vec2 delta = input.pointerPosition() - glm::vec2(_v3Start);
    // On an 800 by 400 screen, 200 pixels along x give 0.25.
    return delta / glm::vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
}

} // namespace yb
