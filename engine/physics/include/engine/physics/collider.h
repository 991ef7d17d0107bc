#pragma once
// Colliders: the shapes the physics world sees. A solid collider joins the Rigidbody on its own
// object or the nearest ancestor that has one; without a body it is a static obstacle. A trigger
// collider never blocks anything: it reports what enters and leaves it (physics.h).
//
// Sizes are in the collider object's local units; the object's world scale applies (a sphere and
// a capsule take the largest scale component for their radius).
#include "engine/core/component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace yb {

class Physics;
class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }
    // Points on the faces count as inside.
    bool contains(const glm::vec3& point) const;
    static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max);
};

namespace detail {
struct StandaloneCollider;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void visit(FieldVisitor& v) override;
    void onPrepare() override;
    void onEnable() override;
    void onDisable() override;

    const glm::vec3& center() const { return m_center; }
    void setCenter(const glm::vec3& c);
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);

    // The body this collider belongs to while it takes part in the simulation; nullptr for a
    // static collider (and while inactive).
    Rigidbody* attachedRigidbody() const { return m_body; }
    // World-space box around the collider, from its current transform (also while inactive).
    virtual Bounds bounds() const = 0;

    // Internal: unique within the world for its whole life, never reused.
    std::uint32_t physicsId() const { return m_id; }

protected:
    // A shape parameter changed: the physics world rebuilds the shape before its next step.
    void shapeChanged();

private:
    friend class Physics;
    glm::vec3 m_center{0.0f};
    bool m_isTrigger = false;
    std::uint32_t m_id = 0;
    Physics* m_physics = nullptr;       // set while registered
    Rigidbody* m_body = nullptr;        // solid part of this body, or a trigger following it
    int m_part = -1;                    // index among the body's solid parts
    bool m_dirty = false;               // to be rebuilt before the next step
    std::uint32_t m_shapeVersion = 0;   // counts shape changes, so that a kept shape can tell
    std::unique_ptr<detail::StandaloneCollider> m_standalone; // triggers and static colliders, kept while off
    std::unique_ptr<detail::StandaloneCollider> m_readied;    // made in onPrepare, for the first build
};

class BoxCollider final : public Collider {
    YB_COMPONENT(BoxCollider)
public:
    void visit(FieldVisitor& v) override;
    // Full edge lengths, local units.
    const glm::vec3& size() const { return m_size; }
    void setSize(const glm::vec3& s);
    Bounds bounds() const override;

private:
    glm::vec3 m_size{1.0f};
};

class SphereCollider final : public Collider {
    YB_COMPONENT(SphereCollider)
public:
    void visit(FieldVisitor& v) override;
    float radius() const { return m_radius; }
    void setRadius(float r);
    Bounds bounds() const override;

private:
    float m_radius = 0.5f;
};

// A cylinder with hemispherical caps along one local axis (0 = x, 1 = y, 2 = z); `height` is
// the full length including the caps.
class CapsuleCollider final : public Collider {
    YB_COMPONENT(CapsuleCollider)
public:
    void visit(FieldVisitor& v) override;
    float radius() const { return m_radius; }
    float height() const { return m_height; }
    int direction() const { return m_direction; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);
    Bounds bounds() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

// The convex hull of a list of points (local units). Fewer than four points make no shape.
class MeshCollider final : public Collider {
    YB_COMPONENT(MeshCollider)
public:
    void visit(FieldVisitor& v) override;
    const std::vector<glm::vec3>& points() const { return m_points; }
    void setPoints(std::vector<glm::vec3> points);
    Bounds bounds() const override;

private:
    std::vector<glm::vec3> m_points;
};

} // namespace yb
