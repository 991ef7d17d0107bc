#pragma once
// Rigid bodies. A Rigidbody makes its object (and the solid colliders on it and on descendants
// without a body of their own) move under forces, gravity and contacts. The physics world
// writes the body's pose into the object's transform after every fixed step; moving the
// transform in code teleports the body.
//
// Units: metres, kilograms, seconds; angular quantities in radians (per second) about world
// axes. Everything here may be called at any time, also while the object is inactive (values
// are kept and apply when it becomes active).
#include "engine/core/component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace yb {

class Physics;
class Collider;

// How addForce / addTorque values act.
enum class ForceMode {
    Force,          // newtons (newton-metres), acts during the next fixed step, scaled by mass
    Acceleration,   // m/s² (rad/s²), acts during the next fixed step, ignores mass
    Impulse,        // N·s (N·m·s), changes velocity at once, scaled by mass
    VelocityChange, // m/s (rad/s), changes velocity at once, ignores mass
};

// World axes a body may not move along or turn about.
struct Constraints {
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    void visit(FieldVisitor& v);
    // A body of the x/y plane: no motion along z, turning only about z.
    static Constraints planar();
    bool isPlanar() const { return freezePositionZ && freezeRotationX && freezeRotationY; }
    bool operator==(const Constraints&) const = default;
};

namespace detail {
struct BodyState;
}

class Rigidbody final : public Component {
    YB_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    void visit(FieldVisitor& v) override;
    void onPrepare() override;
    void onEnable() override;
    void onDisable() override;

    // A mass of 0 or below is stored as a small positive mass (a body always has one).
    float mass() const { return m_mass; }
    void setMass(float kg);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    // Kinematic bodies ignore forces and gravity and move only by movePosition / moveRotation or
    // their transform; they push dynamic bodies out of the way.
    bool isKinematic() const { return m_isKinematic; }
    void setKinematic(bool on);
    // Linear and angular damping per second: velocity shrinks by 1 / (1 + drag * dt) each step.
    float drag() const { return m_drag; }
    void setDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);
    const Constraints& constraints() const { return m_constraints; }
    void setConstraints(const Constraints& c);
    // Planar constraints (see Constraints::planar): this is the engine's 2D body.
    bool is2D() const { return m_constraints.isPlanar(); }

    // World-space velocities; frozen axes read and stay 0.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    // World-space force / torque; wakes the body. Ignored by kinematic bodies. Given before the
    // body is in the simulation (a clone made this frame), it waits and acts in its first step.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // The same, given in the body's own axes.
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies travel to the pose during the next fixed step (pushing what is in the way);
    // dynamic bodies are placed there at the next step.
    void movePosition(const glm::vec3& worldPosition);
    void moveRotation(const glm::quat& worldRotation);

    // A sleeping body is left out of the simulation until woken: by wakeUp, a force, a new
    // velocity, or a contact with a moving body.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // From the colliders (uniform density), in world space / the body's principal axes; the
    // object's position and a unit inertia until the body is in the simulation.
    glm::vec3 worldCenterOfMass() const;
    glm::vec3 inertiaTensor() const;

    // Internal: the live Bullet body, nullptr while not in the simulation.
    const detail::BodyState* physicsState() const { return m_state.get(); }

private:
    friend class Physics;
    void refresh(); // pushes changed properties into the live body
    void applyWaitingPushes(); // once the body is in the simulation

    struct Push {
        glm::vec3 value{0.0f};
        ForceMode mode = ForceMode::Force;
        bool torque = false;
    };

    float m_mass = 1.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    Constraints m_constraints;
    glm::vec3 m_velocity{0.0f};        // kept while the body is not in the simulation
    glm::vec3 m_angularVelocity{0.0f};
    std::optional<glm::vec3> m_movePosition; // applied at the next fixed step
    std::optional<glm::quat> m_moveRotation;
    std::vector<Push> m_waitingPushes; // forces and torques given before the body was built

    Physics* m_physics = nullptr;
    std::unique_ptr<detail::BodyState> m_state; // the live Bullet body, while in the simulation
    std::unique_ptr<detail::BodyState> m_readied; // made in onPrepare, for the first build
};

} // namespace yb
