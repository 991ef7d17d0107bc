/*
 * Keeps a placement as position, rotation and scale relative to the parent, and works out world
 * values on demand by recursing up the parent chain, so there is no cached matrix to go stale.
 * World setters convert into the parent's space, store the local value and call markChanged().
 * changedSince() checks the stamps of the whole chain, because a moved ancestor moves this
 * transform too.
 */
#include "engine/core/transform.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace yb {
namespace {

// Folds an angle into [0, 360). fmod keeps the sign, so -90 becomes 270; a tiny negative such as
// -0.00001 would land on 360, so values within 1e-4 of a full turn become 0.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0;
    return d;
}

// Gives 0 for a divisor near zero, so a parent flattened on one axis does not hand its child an
// infinite or NaN scale.
float safeDivide(float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.f; }

} // namespace

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat quatFromEuler(const glm::vec3& e) {
    return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // For R = Ry * Rx * Rz: m(1,2) = -sin x, m(0,2)/m(2,2) give y, m(1,0)/m(1,1) give z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    // Rounding can push the element just past 1, where asin gives NaN.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // looking straight up or down: fold the z turn into y
        // Here cos x is near 0, so the elements used above are mostly noise, and y and z turn
        // about the same line. Angles of 90, 50, 20 come back as 90, 30, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::visit(FieldVisitor& v) {
    v.field("position", m_localPosition);
    v.field("rotation", m_localRotation);
    v.field("scale", m_localScale);
    markChanged(); // loading, cloning and the serialiser write the fields directly
}

bool Transform::changedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->m_stamp > stamp) return true;
    return false;
}

Transform* Transform::parent() const {
    SceneObject* p = object().parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const glm::vec3& pos) {
    Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(pos) : pos;
    markChanged();
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

void Transform::setRotation(const glm::quat& q) {
    Transform* p = parent();
    // World rotation is parent times local, hence the inverse on the left. Normalising stops
    // rounding errors from building up over repeated turns.
    m_localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
    markChanged();
}

// A per-axis product that ignores rotation. With a rotated child under an unevenly scaled parent
// the real matrix has shear, which three factors cannot express.
glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * m_localScale : m_localScale;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), m_localPosition) * glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Transform::localToWorld() const {
    Transform* p = parent();
    return p ? p->localToWorld() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
}
// Directions are turned but not scaled, so they keep their length; the vector versions below use w
// = 0, which applies scale and drops the translation.
glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::transformVector(const glm::vec3& v) const { return glm::vec3(localToWorld() * glm::vec4(v, 0)); }
glm::vec3 Transform::inverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocal() * glm::vec4(v, 0));
}

void Transform::rotate(const glm::vec3& degrees, bool worldSpace) {
    glm::quat q = quatFromEuler(degrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) setRotation(q * rotation());
    else setLocalRotation(m_localRotation * q);
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    if (!keepWorld) {
        world().reparent(object(), newParent ? &newParent->object() : nullptr);
        return;
    }
    // Read before the move: afterwards the same local values would be seen through the new parent.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    world().reparent(object(), newParent ? &newParent->object() : nullptr);
    setPosition(pos);
    setRotation(rot);
    if (Transform* p = parent()) {
        glm::vec3 ps = p->lossyScale();
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        m_localScale = {safeDivide(scale.x, ps.x), safeDivide(scale.y, ps.y), safeDivide(scale.z, ps.z)};
    } else {
        m_localScale = scale;
    }
    markChanged();
}

std::size_t Transform::childCount() const { return object().children().size(); }
Transform& Transform::child(std::size_t index) const { return object().children().at(index)->transform(); }

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = object().findChild(path);
    return o ? &o->transform() : nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

std::size_t Transform::siblingIndex() const {
    SceneObject* p = object().parent();
    const auto& list = p ? p->children() : world().roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &object()) return i;
    return 0;
}

} // namespace yb
