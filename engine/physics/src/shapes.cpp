#include "bullet_world.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

namespace yb::detail {
namespace {

float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

std::unique_ptr<btCollisionShape> capsule(const CapsuleCollider& c, const glm::vec3& s) {
    const int axis = std::clamp(c.direction(), 0, 2);
    const float r = c.radius() * largest(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float straight = std::max(0.f, c.height() * std::abs(s[axis]) - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

std::unique_ptr<btCollisionShape> hull(const MeshCollider& c, const glm::vec3& s) {
    if (c.points().size() < 4) {
        logError(fmt::format("MeshCollider on '{}' needs at least 4 points, has {}", c.object().path(),
                             c.points().size()));
        return nullptr;
    }
    auto shape = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : c.points()) shape->addPoint(toBt(p * s), false);
    shape->setMargin(0.01f); // Bullet pads hulls outwards; keep resting objects on their faces
    shape->recalcLocalAabb();
    return shape;
}

} // namespace

std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const glm::vec3& s) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(toBt(glm::abs(box->size() * s) * 0.5f));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(sphere->radius() * std::max(largest(s.x, s.y), std::abs(s.z)));
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) return capsule(*cap, s);
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return hull(*mesh, s);
    return nullptr;
}

float shapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.f / 3.f * glm::pi<float>() * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto& cap = static_cast<const btCapsuleShape&>(shape);
        float r = cap.getRadius();
        return glm::pi<float>() * r * r * (2 * cap.getHalfHeight() + 4.f / 3.f * r);
    }
    default: { // hulls: their bounding box is close enough for a mass split
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 d = hi - lo;
        return d.x() * d.y() * d.z();
    }
    }
}

} // namespace yb::detail
