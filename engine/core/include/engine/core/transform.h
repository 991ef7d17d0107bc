#pragma once
// Placement in space. Left-handed: x right, y up, z forward. Euler angles are degrees applied
// z, then x, then y; a positive angle about z turns counter-clockwise on screen.
#include "engine/core/component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace yb {

// Rotation for Euler angles (degrees) in the z, x, y order, and back (each angle in [0, 360)).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);
glm::quat angleAxis(float degrees, const glm::vec3& axis);

class Transform final : public Component {
    YB_COMPONENT(Transform)
public:
    void visit(FieldVisitor& v) override;

    // Local placement, relative to the parent.
    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const glm::vec3& p) {
        m_localPosition = p;
        markChanged();
    }
    void setLocalRotation(const glm::quat& q) {
        m_localRotation = glm::normalize(q);
        markChanged();
    }
    void setLocalScale(const glm::vec3& s) {
        m_localScale = s;
        markChanged();
    }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(const glm::vec3& degrees) { m_localRotation = quatFromEuler(degrees); }

    // World placement.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // World scale ignoring shear: the product of the scales up the chain, applied per axis.
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;

    // Conversions between this transform's local space and world space.
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    // Directions turn only (unit stays unit); vectors also scale.
    glm::vec3 transformDirection(const glm::vec3& d) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 transformVector(const glm::vec3& v) const;
    glm::vec3 inverseTransformVector(const glm::vec3& v) const;

    glm::vec3 right() const { return transformDirection({1, 0, 0}); }
    glm::vec3 up() const { return transformDirection({0, 1, 0}); }
    glm::vec3 forward() const { return transformDirection({0, 0, 1}); }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns by Euler angles, about the local axes (the default) or the world axes.
    void rotate(const glm::vec3& degrees, bool worldSpace = false);
    // Turns position and rotation about a world point and world axis.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Hierarchy. With keepWorld the world placement stays as it was (local values are derived);
    // without, the local values stay and the world placement follows the new parent.
    Transform* parent() const;
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();
    std::size_t siblingIndex() const;

    // Change stamps, so that a reader (the physics world) can skip what has not moved. Every
    // change of the local values or of the parent draws a new stamp from one counter that only
    // grows: whoever noted stampNow() asks changedSince() whether the world placement may have
    // changed since, a walk up the chain without any arithmetic.
    static std::uint64_t stampNow() { return s_stamps; }
    bool changedSince(std::uint64_t stamp) const;
    void markChanged() { m_stamp = ++s_stamps; }

private:
    static inline std::uint64_t s_stamps = 0;
    std::uint64_t m_stamp = 0;
    glm::vec3 m_localPosition{0};
    glm::quat m_localRotation{1, 0, 0, 0};
    glm::vec3 m_localScale{1};
};

} // namespace yb
