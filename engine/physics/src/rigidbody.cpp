/*
 * Keeps a body's settings and motion on the component and hands them to a Bullet body while one
 * exists. Before that, velocities live in the component's own fields, and pushes that need the
 * body wait in a list until applyWaitingPushes replays them. Settings that Bullet can change in
 * place go through refresh; a change of kind or of constraints marks the body dirty, so that it is
 * dropped and built again. Kinematic bodies ignore forces and torques.
 */
#include "bullet_world.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

// Keeps the mass above zero: addForce divides by it, and Bullet takes a mass of 0 to mean a static
// body.
constexpr float kMinMass = 1e-4f;
// Forces given before the body is built that wait without allocating: a spawn's push or two.
constexpr std::size_t kWaitingPushes = 4;

// A frozen axis gives 0 and a free one 1, so multiplying by the result removes motion along frozen
// axes.
glm::vec3 factorOf(bool x, bool y, bool z) { return {x ? 0.f : 1.f, y ? 0.f : 1.f, z ? 0.f : 1.f}; }

// Bullet shrinks velocity by (1 - d)^dt per step; pick d so that a step of the fixed length
// shrinks it by 1 / (1 + drag * dt).
float bulletDamping(float drag) {
    if (drag <= 0) return 0;
    // With a step of 0.02 s, for example, drag 2 should leave 1 / 1.04 of the velocity per step: d
    // = 1 - 1.04^-50, about 0.86, and (1 - d)^0.02 gives 1 / 1.04 back.
    return std::clamp(1.f - std::pow(1.f + drag * kFixedStep, -1.f / kFixedStep), 0.f, 1.f);
}

// The solid colliders the body will be made of: on its object and on descendants that have no
// body of their own.
std::size_t solidParts(const SceneObject& o, const Rigidbody& body) {
    // An object with another body ends the walk, since the colliders from there down belong to
    // that one.
    if (const Rigidbody* own = o.getComponent<Rigidbody>(); own && own != &body) return 0;
    std::size_t n = 0;
    o.forEachComponent<Collider>([&](const Collider& c) { n += c.isTrigger() ? 0 : 1; });
    for (const auto& child : o.children()) n += solidParts(*child, body);
    return n;
}

} // namespace

void Constraints::visit(FieldVisitor& v) {
    v.field("freezePositionX", freezePositionX);
    v.field("freezePositionY", freezePositionY);
    v.field("freezePositionZ", freezePositionZ);
    v.field("freezeRotationX", freezeRotationX);
    v.field("freezeRotationY", freezeRotationY);
    v.field("freezeRotationZ", freezeRotationZ);
}

// Leaves movement in x and y and rotation about z.
Constraints Constraints::planar() {
    Constraints c;
    c.freezePositionZ = c.freezeRotationX = c.freezeRotationY = true;
    return c;
}

Rigidbody::Rigidbody() = default;
// Defined here, where detail::BodyState is a complete type, as destroying the pointer to it
// requires.
Rigidbody::~Rigidbody() = default;

void Rigidbody::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("mass", m_mass);
    v.field("useGravity", m_useGravity);
    v.field("isKinematic", m_isKinematic);
    v.field("drag", m_drag);
    v.field("angularDrag", m_angularDrag);
    v.field("constraints", m_constraints);
    v.field("velocity", m_velocity);
    v.field("angularVelocity", m_angularVelocity);
}

// The body's state is made now, with room for its parts, so that its first build makes Bullet's
// objects only.
void Rigidbody::onPrepare() {
    m_waitingPushes.reserve(kWaitingPushes);
    const std::size_t parts = solidParts(object(), *this);
    m_readied = std::make_unique<detail::BodyState>();
    m_readied->parts.reserve(parts);
    m_readied->shape.parts.reserve(parts);
}

void Rigidbody::onEnable() {
    m_mass = std::max(m_mass, kMinMass); // scene files may say 0
    Physics::of(world()).add(*this);
}
void Rigidbody::onDisable() {
    // Null when Physics has already let go of this body, as its destructor does for bodies still
    // listed.
    if (m_physics) m_physics->remove(*this);
}

void Rigidbody::setMass(float kg) {
    m_mass = std::max(kg, kMinMass);
    refresh();
}
void Rigidbody::setUseGravity(bool on) {
    m_useGravity = on;
    refresh();
}
void Rigidbody::setKinematic(bool on) {
    // Setting the same value again must not cost a rebuild.
    if (m_isKinematic == on) return;
    m_isKinematic = on;
    // A different kind of Bullet body: rebuilt before the next step, keeping its motion.
    if (m_physics) m_physics->markDirty(*this);
}
void Rigidbody::setDrag(float d) {
    m_drag = std::max(0.f, d);
    refresh();
}
void Rigidbody::setAngularDrag(float d) {
    m_angularDrag = std::max(0.f, d);
    refresh();
}
void Rigidbody::setConstraints(const Constraints& c) {
    m_constraints = c;
    // The new constraints are stored first, so passing the current velocities back through the
    // setters strips the parts that are now frozen. This has to come before markDirty, which drops
    // the live body they are read from.
    setVelocity(velocity());
    setAngularVelocity(angularVelocity());
    if (m_physics) m_physics->markDirty(*this);
}

// Copies the settings to the live body. Without one there is nothing to do, as the setters have
// already kept their values in the fields.
void Rigidbody::refresh() {
    if (!m_state) return;
    btRigidBody& b = *m_state->body;
    if (!m_isKinematic) {
        // Inertia grows in proportion to mass, so the value per kilogram saves working it out from
        // the shapes again: 0.4 per kg at 5 kg is 2.
        b.setMassProps(m_mass, m_state->inertiaPerKg * m_mass);
        // setMassProps changes only the local inertia; the world space tensor has to be brought up
        // to date separately.
        b.updateInertiaTensor();
        // The flag stops a later change of the world's gravity from overwriting this body's zero.
        b.setFlags(m_useGravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(m_useGravity ? m_physics->impl().world.getGravity() : btVector3(0, 0, 0));
    }
    b.setDamping(bulletDamping(m_drag), bulletDamping(m_angularDrag));
    const Constraints& c = m_constraints;
    b.setLinearFactor(detail::toBt(factorOf(c.freezePositionX, c.freezePositionY, c.freezePositionZ)));
    b.setAngularFactor(detail::toBt(factorOf(c.freezeRotationX, c.freezeRotationY, c.freezeRotationZ)));
    // Gyroscopic terms couple the rotation axes, so spin about a free axis could leak into a
    // frozen one.
    if (c.freezeRotationX || c.freezeRotationY || c.freezeRotationZ)
        b.setFlags(b.getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                    BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY));
}

glm::vec3 Rigidbody::velocity() const {
    return m_state ? detail::toGlm(m_state->body->getLinearVelocity()) : m_velocity;
}

// Frozen axes are removed before the value is kept. A kinematic body only remembers it; nothing is
// passed to Bullet.
void Rigidbody::setVelocity(const glm::vec3& v) {
    const Constraints& c = m_constraints;
    m_velocity = v * factorOf(c.freezePositionX, c.freezePositionY, c.freezePositionZ);
    if (!m_state || m_isKinematic) return;
    m_state->body->setLinearVelocity(detail::toBt(m_velocity));
    // Bullet does not move a sleeping body, so a real velocity has to wake it; setting zero lets
    // it sleep on.
    if (m_velocity != glm::vec3(0)) m_state->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return m_state ? detail::toGlm(m_state->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    const Constraints& c = m_constraints;
    m_angularVelocity = w * factorOf(c.freezeRotationX, c.freezeRotationY, c.freezeRotationZ);
    if (!m_state || m_isKinematic) return;
    m_state->body->setAngularVelocity(detail::toBt(m_angularVelocity));
    if (m_angularVelocity != glm::vec3(0)) m_state->body->activate(true);
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    if (m_isKinematic) return;
    if (!m_state) { // not simulated yet: the instant modes act on the kept velocity, the others wait
        // An impulse of 10 on a mass of 2 adds 5 to the velocity. Going through setVelocity also
        // drops the frozen axes.
        if (mode == ForceMode::Impulse) setVelocity(m_velocity + f / m_mass);
        else if (mode == ForceMode::VelocityChange) setVelocity(m_velocity + f);
        else m_waitingPushes.push_back({f, mode, false});
        return;
    }
    btRigidBody& b = *m_state->body;
    b.activate(true);
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(detail::toBt(f)); break;
    // Bullet divides by the mass again, so an acceleration of 3 on a mass of 2 goes in as a force
    // of 6.
    case ForceMode::Acceleration: b.applyCentralForce(detail::toBt(f * m_mass)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(detail::toBt(f)); break;
    // Applied as an impulse and not as a new velocity, so that Bullet's linear factor still holds
    // back frozen axes.
    case ForceMode::VelocityChange: b.applyCentralImpulse(detail::toBt(f * m_mass)); break;
    }
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (m_isKinematic) return;
    if (!m_state) { // the inertia is known once the body is built
        // Unlike addForce, the instant modes wait here too.
        m_waitingPushes.push_back({t, mode, true});
        return;
    }
    btRigidBody& b = *m_state->body;
    b.activate(true);
    // The mass-independent modes turn an angular acceleration into a torque through the inertia.
    const btVector3 scaled = b.getInvInertiaTensorWorld().inverse() * detail::toBt(t);
    switch (mode) {
    case ForceMode::Force: b.applyTorque(detail::toBt(t)); break;
    case ForceMode::Acceleration: b.applyTorque(scaled); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(detail::toBt(t)); break;
    case ForceMode::VelocityChange: b.applyTorqueImpulse(scaled); break;
    }
}

// Call only once m_state is set: without it addForce and addTorque could append to the list while
// this loop walks it. If the body has become kinematic meanwhile, the pushes are dropped.
void Rigidbody::applyWaitingPushes() {
    for (const Push& p : m_waitingPushes) {
        if (p.torque) addTorque(p.value, p.mode);
        else addForce(p.value, p.mode);
    }
    m_waitingPushes.clear();
}

void Rigidbody::addRelativeForce(const glm::vec3& f, ForceMode mode) {
    // Turned into world space at the time of the call, so a push that waits keeps this direction
    // even if the object rotates before the body is built.
    addForce(transform().rotation() * f, mode);
}
void Rigidbody::addRelativeTorque(const glm::vec3& t, ForceMode mode) {
    addTorque(transform().rotation() * t, mode);
}

void Rigidbody::movePosition(const glm::vec3& p) { m_movePosition = p; }
// Normalized because a quaternion that is not of unit length is no pure rotation.
void Rigidbody::moveRotation(const glm::quat& q) { m_moveRotation = glm::normalize(q); }

void Rigidbody::sleep() {
    // Cleared even without a body, so that velocity() and angularVelocity() read zero until one is
    // built.
    m_velocity = m_angularVelocity = glm::vec3(0);
    if (!m_state || m_isKinematic) return;
    btRigidBody& b = *m_state->body;
    b.setLinearVelocity({0, 0, 0});
    b.setAngularVelocity({0, 0, 0});
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (m_state && !m_isKinematic) m_state->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    // A body not yet built counts as awake.
    return m_state && m_state->body->getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!m_state) return transform().position();
    return detail::toGlm(m_state->body->getCenterOfMassPosition());
}

glm::vec3 Rigidbody::inertiaTensor() const {
    // Before the build the inertia is unknown and ones are returned, which keeps divisions by it
    // finite.
    return m_state ? detail::toGlm(m_state->inertiaPerKg * m_mass) : glm::vec3(1.f);
}

} // namespace yb
