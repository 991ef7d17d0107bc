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

} // namespace yb
