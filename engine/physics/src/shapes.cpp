/*
 * Turns a collider and its scale into a Bullet shape, together with the offset, key and volume
 * that belong to it. makeShape builds around the shape's own centre, so the result has to be
 * placed by shapeOffset with the same collider and scale. For hulls both take that centre from
 * hullCentre, and a change to one side alone would shift the geometry. shapeKey collects the
 * values that decide shape and placement, while shapeVolume works from the finished Bullet shape.
 */
#include "bullet_world.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

namespace yb::detail {
namespace {

glm::vec3 hullCentroid(const std::vector<glm::vec3>& points);

// Where a hull's centre of mass lies in its collider's scaled local space.
glm::vec3 hullCentre(const MeshCollider& c, const glm::vec3& s) {
    // Too few points to enclose a volume; hull() builds nothing from them either. This also keeps
    // an empty list away from hullCentroid, which reads the first point.
    if (c.points().size() < 4) return glm::vec3(0.0f);
    std::vector<glm::vec3> scaled;
    for (const glm::vec3& p : c.points()) scaled.push_back(p * s);
    return hullCentroid(scaled);
}

// Compares sizes without sign, so that a mirrored, negative scale still gives a positive radius.
float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

std::unique_ptr<btCollisionShape> capsule(const CapsuleCollider& c, const glm::vec3& s) {
    // Clamped because the direction indexes the scale's components below.
    const int axis = std::clamp(c.direction(), 0, 2);
    // The larger scale across the axis sets the radius, as a Bullet capsule has a round
    // cross-section.
    const float r = c.radius() * largest(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Bullet's height leaves out the two caps: height 2 with radius 0.5 has a straight part of 1.
    // A height below the diameter gives 0, which is a sphere.
    const float straight = std::max(0.f, c.height() * std::abs(s[axis]) - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

// The centre of mass of the solid hull around the points (uniform density): the hull's faces are
// fanned into tetrahedra from one inner point. A flat hull falls back to the points' average.
glm::vec3 hullCentroid(const std::vector<glm::vec3>& points) {
    // The average lies inside the convex hull or on it, so the tetrahedra drawn from it to the
    // faces fill the hull without overlapping.
    glm::vec3 mean(0.0f);
    for (const glm::vec3& p : points) mean += p;
    mean /= static_cast<float>(points.size());
    btConvexHullComputer hull;
    // Reads the vectors in place, with their size as the stride; the last two arguments ask for no
    // shrinking.
    hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0, 0);
    glm::vec3 weighted(0.0f);
    float volume = 0.0f;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const glm::vec3 a = toGlm(hull.vertices[first->getSourceVertex()]);
        // Starts at the second edge and stops at the one that returns to the first corner, so a
        // face with four corners gives two triangles.
        for (const auto* e = first->getNextEdgeOfFace(); e->getTargetVertex() != first->getSourceVertex();
             e = e->getNextEdgeOfFace()) {
            const glm::vec3 b = toGlm(hull.vertices[e->getSourceVertex()]);
            const glm::vec3 c = toGlm(hull.vertices[e->getTargetVertex()]);
            // A tetrahedron's volume is a sixth of the triple product; the absolute value makes
            // the winding irrelevant.
            const float v = std::abs(glm::dot(a - mean, glm::cross(b - mean, c - mean))) / 6.0f;
            // A tetrahedron's own centre is the average of its four corners, weighted here by its
            // volume.
            weighted += v * (a + b + c + mean) * 0.25f;
            volume += v;
        }
    }
    return volume > 1e-9f ? weighted / volume : mean;
}

std::unique_ptr<btCollisionShape> hull(const MeshCollider& c, const glm::vec3& s) {
    if (c.points().size() < 4) {
        logError(fmt::format("MeshCollider on '{}' needs at least 4 points, has {}", c.object().path(),
                             c.points().size()));
        return nullptr;
    }
    // Built around its centre of mass, so that a body's mass sits inside the hull and not at the
    // collider's origin (shapeOffset puts it back in place).
    const glm::vec3 centre = hullCentre(c, s);
    auto shape = std::make_unique<btConvexHullShape>();
    // The false puts off recomputing the bounds for every point; recalcLocalAabb does it once,
    // after the margin they include is set.
    for (const glm::vec3& p : c.points()) shape->addPoint(toBt(p * s - centre), false);
    shape->setMargin(0.01f); // Bullet pads hulls outwards; keep resting objects on their faces
    shape->recalcLocalAabb();
    return shape;
}

} // namespace

// Returns null for a hull with too few points or an unknown collider type, so callers must check.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const glm::vec3& s) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(toBt(glm::abs(box->size() * s) * 0.5f));
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 at scale (1, -2, 1) becomes
    // 1.
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(sphere->radius() * std::max(largest(s.x, s.y), std::abs(s.z)));
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) return capsule(*cap, s);
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return hull(*mesh, s);
    return nullptr;
}

ShapeKey shapeKey(const Collider& c, std::uint32_t version, const glm::vec3& s) {
    ShapeKey key;
    // makeShape does not use the center, but shapeOffset does, so a collider that differs only in
    // it needs another key.
    key.center = c.center();
    key.scale = s;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        key.kind = 1;
        key.size = box->size();
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        key.kind = 2;
        key.size = {sphere->radius(), 0, 0};
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        key.kind = 3;
        key.size = {cap->radius(), cap->height(), static_cast<float>(cap->direction())};
    } else {
        key.kind = 4;
        // Points are not compared: the collider's address and the version stand for them, so the
        // version has to change whenever the points do. Hulls of two colliders get different keys
        // even with equal points.
        key.hull = &c;
        key.version = version;
    }
    return key;
}

glm::vec3 shapeOffset(const Collider& c, const glm::vec3& s) {
    glm::vec3 offset = c.center() * s;
    // The hull's centre is already in scaled space and must not be multiplied by the scale again.
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) offset += hullCentre(*mesh, s);
    return offset;
}

float shapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        // Half extents, hence the factor 8; Bullet stores them less the margin, which this getter
        // adds back.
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
        // A cylinder plus the two caps as one sphere: radius 1 and half height 1 give pi * (2 +
        // 4/3), about 10.5.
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
