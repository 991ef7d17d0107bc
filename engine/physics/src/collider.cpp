/*
 * Holds what a collider is set to, brings it into and out of the simulation, and computes world
 * bounds from the transform and those settings without asking Bullet. Enabling adds the collider
 * to its world's Physics, and disabling removes it from the one it is held by. The shape setters
 * store their value and end in shapeChanged, which counts a new shape version and marks the
 * collider dirty.
 */
#include "bullet_world.h"

#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

// The world box around a local box, through the object's full matrix (scale included).
Bounds worldBox(const Transform& t, const glm::vec3& center, const glm::vec3& half) {
    const glm::mat4 m = t.localToWorld();
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    // The three low bits of i pick the corner's signs: i = 5 (binary 101) gives (1, -1, 1). All
    // eight are needed, since under rotation any corner can be the outermost.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner = center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::fromMinMax(lo, hi);
}

float largestScale(const Transform& t) {
    glm::vec3 s = glm::abs(t.lossyScale());
    return std::max({s.x, s.y, s.z});
}

} // namespace

bool Bounds::contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// The second value is the full size, not the half: lo 0 and hi 4 give centre 2, size 4.
Bounds Bounds::fromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("center", m_center);
    v.field("isTrigger", m_isTrigger);
}

// A trigger, or a collider no body holds, stands alone in the simulation: its state is made now,
// with room for the part an off-centre shape needs, so that its first build makes Bullet's
// objects only.
void Collider::onPrepare() {
    if (!m_isTrigger && detail::nearestBody(*this)) return; // the body's own state holds it
    m_readied = std::make_unique<detail::StandaloneCollider>();
    m_readied->shape.parts.reserve(1);
}

void Collider::onEnable() { Physics::of(world()).add(*this); }
void Collider::onDisable() {
    if (m_physics) m_physics->remove(*this);
}

void Collider::setCenter(const glm::vec3& c) {
    m_center = c;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    shapeChanged();
}

// A hull's ShapeKey compares this version instead of its points, so new points without the
// increment would still give an equal key.
void Collider::shapeChanged() {
    ++m_shapeVersion;
    if (m_physics) m_physics->markDirty(*this);
}

void BoxCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.field("size", m_size);
}
void BoxCollider::setSize(const glm::vec3& s) {
    m_size = s;
    shapeChanged();
}
Bounds BoxCollider::bounds() const { return worldBox(transform(), center(), m_size * 0.5f); }

void SphereCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.field("radius", m_radius);
}
void SphereCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
Bounds SphereCollider::bounds() const {
    const float r = std::abs(m_radius) * largestScale(transform());
    return {transform().transformPoint(center()), glm::vec3(2 * r)};
}

void CapsuleCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.field("radius", m_radius);
    v.field("height", m_height);
    v.field("direction", m_direction);
}
void CapsuleCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    m_height = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    shapeChanged();
}
Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    // Clamped here too, because visit exposes the field without setDirection's clamp, and the axis
    // indexes vectors below.
    const int axis = std::clamp(m_direction, 0, 2);
    const glm::vec3 s = glm::abs(t.lossyScale());
    const float r = std::abs(m_radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The height includes both caps: at unit scale, radius 0.5 and height 2 leave a half-length of
    // 0.5. A height below the diameter gives 0, so the bounds are a sphere's.
    const float halfStraight = std::max(0.f, std::abs(m_height) * s[axis] * 0.5f - r);
    glm::vec3 along(0.f);
    along[axis] = 1;
    const glm::vec3 c = t.transformPoint(center());
    const glm::vec3 d = t.transformDirection(along) * halfStraight;
    // The box around the segment's two ends, grown by the radius on every side.
    return Bounds::fromMinMax(glm::min(c - d, c + d) - r, glm::max(c - d, c + d) + r);
}

void MeshCollider::visit(FieldVisitor& v) {
    Collider::visit(v);
    v.field("points", m_points);
}
void MeshCollider::setPoints(std::vector<glm::vec3> points) {
    m_points = std::move(points);
    shapeChanged();
}
Bounds MeshCollider::bounds() const {
    // Without points the loop would leave lo and hi infinite, and their midpoint would be NaN.
    if (m_points.empty()) return {transform().transformPoint(center()), glm::vec3(0)};
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : m_points) {
        glm::vec3 w = transform().transformPoint(p + center());
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::fromMinMax(lo, hi);
}

} // namespace yb
