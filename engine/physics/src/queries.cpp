// Ray casts and pointer presses on colliders.
#include "bullet_world.h"

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/system.h"

#include <algorithm>

namespace yb {
namespace {

// Far enough for any scene, near enough for float precision.
constexpr float kLongestRay = 1e5f;

// Holds the nearest collider that passes the mask and trigger test. Bullet may report hits in an
// order of its own, so the shrinking fraction decides which one remains.
class NearestInMask final : public btCollisionWorld::RayResultCallback {
public:
    NearestInMask(LayerMask mask, bool hitTriggers) : m_mask(mask), m_hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy*) const override { return true; } // filtered per collider below

    // The part index picks the collider inside a compound shape, where Bullet reports the child's
    // number as the triangle index; -1 stands for an object without parts.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = detail::colliderOf(r.m_collisionObject, part);
        // Returning the fraction unchanged leaves the search range as it was, so a collider behind
        // a rejected one can still be found.
        if (!c || !(m_mask & layerBit(c->object().layer())) || (!m_hitTriggers && c->isTrigger()))
            return m_closestHitFraction;
        // From here on Bullet skips what lies beyond this fraction of the ray.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal;

private:
    LayerMask m_mask;
    bool m_hitTriggers;
};

} // namespace

// The first cast of a frame brings the collision world up to the current transforms. Later casts
// in that frame skip this cost, so they do not themselves pick up transforms changed in between.
std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, LayerMask mask, bool hitTriggers) {
    const std::uint64_t frame = m_world ? m_world->time().frame : 0;
    // syncedOnce makes the very first cast sync even when the frame number happens to equal the
    // starting syncedFrame.
    if (!m_impl->syncedOnce || m_impl->syncedFrame != frame) {
        syncTransforms();
        m_impl->syncedOnce = true;
        m_impl->syncedFrame = frame;
    }
    const float length = std::min(maxDistance, kLongestRay);
    // Written as a negation so that a NaN distance is turned away along with zero and negative
    // ones.
    if (!(length > 0)) return std::nullopt;
    // Unit length makes distances world units; the ray's direction must not be zero, which has no
    // unit vector.
    const glm::vec3 dir = glm::normalize(ray.direction);
    const btVector3 from = detail::toBt(ray.origin), to = detail::toBt(ray.origin + dir * length);
    NearestInMask cb(mask, hitTriggers);
    m_impl->world.rayTest(from, to, cb);
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    // The fraction runs from 0 to 1 along the cast: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = glm::normalize(detail::toGlm(cb.normal));
    return hit;
}

// A press and a release within one frame are both handled, the press first, so a quick tap still
// gives both calls.
void Physics::presses(World& world) {
    const Input* input = world.findService<Input>();
    if (!input || (!input->pointerPressed() && !input->pointerReleased())) return;
    auto underPointer = [&]() -> SceneObject* {
        auto ray = world.service<ScreenRays>().throughMainCamera(input->pointerPosition());
        if (!ray) return nullptr;
        auto hit = raycast(*ray);
        return hit ? &hit->collider->object() : nullptr;
    };
    if (input->pointerPressed()) {
        // A press on a button or a blocking panel is the UI's alone, whichever hook runs first.
        UiSystem* ui = world.findService<UiSystem>();
        SceneObject* o = ui && ui->hitTest(input->pointerPosition()) ? nullptr : underPointer();
        // Stored even when null, so that a press on the UI or on nothing forgets the object before
        // it and the next release reaches nobody.
        m_impl->pressed = o;
        if (o) detail::toBehaviours(*o, [](Behaviour& b) { b.onPressed(); });
    }
    if (input->pointerReleased()) {
        SceneObject* pressed = m_impl->pressed.get();
        // Cleared before the callbacks run, so one press gives at most one release; dragging off
        // the object drops it.
        m_impl->pressed = nullptr;
        if (pressed && underPointer() == pressed) detail::toBehaviours(*pressed, [](Behaviour& b) { b.onReleased(); });
    }
}

} // namespace yb
