/*
 * Runs a round in which presents are thrown on a timer and burst by repeated presses. Starting the
 * round launches a routine that throws a clone, waits for an interval read from the elapsed time
 * and starts itself again until the finish stops it. A press goes from the toucher's ray to the
 * present's tap, which either slows the present or finishes it and adds its score to the current
 * highscore mode. Each present has its own time scale, read by its gravity step and changed by
 * setTimeScale together with mass and velocities.
 */
#include "minigames/ninja/ninja.h"

#include "toolkit/spawning.h"
#include "toolkit/touch_ray.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {
namespace {

constexpr float kDegToRad = 0.017453292f;

} // namespace

// --- GameModeNinja ---------------------------------------------------------------------------

void GameModeNinja::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_boxColSpawner", m_boxColSpawner);
    v.field("m_animCurveSpawnRate", m_animCurveSpawnRate);
    v.field("m_fSlowestEmmision", m_fSlowestEmmision);
    v.field("m_fFastestEmmision", m_fFastestEmmision);
    v.field("m_transCenter", m_transCenter);
    v.field("m_prefab", m_prefab);
    v.field("m_fMaxSpawnRotation", m_fMaxSpawnRotation);
    v.field("m_v3SpawnPos", m_v3SpawnPos);
    v.field("m_fSpawnWidth", m_fSpawnWidth);
    v.field("m_fThrowAngleDif", m_fThrowAngleDif);
    v.field("m_fThrowForceMin", m_fThrowForceMin);
    v.field("m_fThrowForceMax", m_fThrowForceMax);
}

void GameModeNinja::onCreate() {
    GameModeHighscore::onCreate();
    getSpawnArea();
    // Without these the round would run with nothing thrown, which reads as a broken game.
    const SceneObject* root = m_prefab && m_prefab->root ? m_prefab->root.get() : nullptr;
    if (!root || !root->getComponent<Rigidbody>() || !root->getComponent<NinjaObject>())
        logError(fmt::format("{}: GameModeNinja.m_prefab: needs a template with a Rigidbody and a NinjaObject",
                             object().path()));
    if (!m_boxColSpawner) logError(fmt::format("{}: GameModeNinja.m_boxColSpawner: missing", object().path()));
    if (!m_transCenter) logError(fmt::format("{}: GameModeNinja.m_transCenter: missing", object().path()));
}

void GameModeNinja::initGame() {
    GameModeHighscore::initGame();
    startRoutine(spawnNext());
}

void GameModeNinja::finishGame() {
    GameModeHighscore::finishGame();
    stopAllRoutines();
}

// The box's position is taken as the middle of the line, so the left end lies half a width back: x
// 2, scale 3 and size 4 give a width of 12 starting at -4.
void GameModeNinja::getSpawnArea() {
    if (!m_boxColSpawner) return;
    const Transform& box = m_boxColSpawner->transform();
    const glm::vec3 p = box.position();
    m_fSpawnWidth = box.localScale().x * m_boxColSpawner->size().x;
    m_v3SpawnPos = glm::vec3(p.x - 0.5f * m_fSpawnWidth, p.y, p.z);
}

float GameModeNinja::fSpawnInterval() const {
    // The clamp keeps a curve that overshoots from leaving the two limits. With the defaults, a
    // curve value of 0.5 gives 1.0 - 0.7 * 0.5 = 0.65 seconds.
    const float c = std::clamp(m_animCurveSpawnRate.evaluate(fRelativeTime()), 0.0f, 1.0f);
    return m_fSlowestEmmision + (m_fFastestEmmision - m_fSlowestEmmision) * c;
}

Routine GameModeNinja::spawnNext() {
    spawn();
    // The interval is read once per throw, so a wait already running keeps its length while the
    // curve moves on.
    co_await wait::seconds(fSpawnInterval());
    startRoutine(spawnNext());
}

// The random draws come in a fixed order (start, spin, angle, force), so one seed repeats the same
// throw; another draw in between would change them.
Rigidbody* GameModeNinja::spawn() {
    Random& random = world().random();
    const glm::vec3 start = m_v3SpawnPos + glm::vec3(random.range(0.0f, m_fSpawnWidth), 0.0f, 0.0f);
    const SceneObject* root = m_prefab && m_prefab->root ? m_prefab->root.get() : nullptr;
    // onCreate has already logged a bad template, so this only skips the throw, and spawnNext goes
    // on waiting and trying.
    if (!root || !root->getComponent<Rigidbody>()) return nullptr;
    SceneObject* clone = GameObjectExtensions::instantiate(this, root, nullptr, start, glm::quat(1, 0, 0, 0));
    auto* body = clone->getComponent<Rigidbody>();
    // 360 degrees in radians is about 6.28, so the torque is at most 6.28 times
    // m_fMaxSpawnRotation. As a Force it acts through the physics step and not at once.
    body->addTorque(random.insideUnitSphere() * kDegToRad * m_fMaxSpawnRotation * 360.0f, ForceMode::Force);
    const glm::vec3 centre = m_transCenter ? m_transCenter->position() : glm::vec3(0.0f);
    // A centre on the throw's own start gives no direction; up is the only sensible one.
    const glm::vec3 toCentre = centre - start;
    const float distance = glm::length(toCentre);
    const glm::vec3 aim = distance > 1e-5f ? toCentre / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    // Turning about z leaves the z part of the aim as it was, so a throw in the z plane stays in
    // it.
    const glm::vec3 turned = angleAxis(random.range(-m_fThrowAngleDif, m_fThrowAngleDif), {0, 0, 1}) * aim;
    // An impulse is divided by the mass: on a body of 1 kg the drawn force is the launch speed
    // itself.
    body->addForce(turned * random.range(m_fThrowForceMin, m_fThrowForceMax), ForceMode::Impulse);
    return body;
}

// --- NinjaObject -----------------------------------------------------------------------------

void NinjaObject::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_rigidThis", m_rigidThis);
    v.field("m_iTapsNeeded", m_iTapsNeeded);
    v.field("m_iTapsReceived", m_iTapsReceived);
    v.field("m_fTapSlowDownTime", m_fTapSlowDownTime);
    v.field("m_fTimeSlowedDown", m_fTimeSlowedDown);
    v.field("m_effectTap", m_effectTap);
    v.field("m_effectFinished", m_effectFinished);
    v.field("m_bSlow", m_bSlow);
    v.field("m_fTimeScale", m_fTimeScale);
    v.field("m_iScore", m_iScore);
    v.op("tap", [this] { tap(); });
}

void NinjaObject::onPhysicsStep() {
    // Acceleration mode ignores mass, so the extra mass of a slowed present does not change its
    // fall; only m_fTimeScale does.
    if (m_rigidThis) m_rigidThis->addForce(Physics::of(world()).gravity() * m_fTimeScale, ForceMode::Acceleration);
}

void NinjaObject::tap() {
    ++m_iTapsReceived;
    // A finished present is destroyed (at once outside a frame): slowing it would touch nothing
    // that is still there.
    if (m_iTapsReceived >= m_iTapsNeeded) {
        finished();
        return;
    }
    if (m_effectTap) m_effectTap->play();
    slowDown();
}

void NinjaObject::slowDown() {
    if (!m_bSlow) {
        m_bSlow = true;
        setTimeScale(m_fTimeSlowedDown);
    }
    // The old timer has to go before the new one starts, or it would restore full speed one second
    // after the first tap.
    stopAllRoutines();
    startRoutine(slowDownTimer());
}

void NinjaObject::setTimeScale(float _fTimeScale) {
    // A scale of 0 would divide the mass by zero now and the velocities by zero on the way back.
    if (_fTimeScale <= 0.0f) {
        logError(fmt::format("{}: NinjaObject: time scale {} ignored, it must be above 0", object().path(),
                             _fTimeScale));
        return;
    }
    // Working by ratio makes the change reversible and a repeat harmless. From 1 to 0.25, q is
    // 0.25: mass 1 becomes 4 and speed 4 becomes 1; back to 1, q is 4 and both return. Mass times
    // velocity stays the same throughout.
    const float q = _fTimeScale / m_fTimeScale;
    if (Rigidbody* body = m_rigidThis.get()) {
        body->setMass(body->mass() / q);
        body->setVelocity(body->velocity() * q);
        body->setAngularVelocity(body->angularVelocity() * q);
    }
    m_fTimeScale = _fTimeScale;
}

Routine NinjaObject::slowDownTimer() {
    co_await wait::seconds(m_fTapSlowDownTime);
    m_bSlow = false;
    setTimeScale(1.0f);
}

void NinjaObject::finished() {
    if (m_effectFinished) m_effectFinished->play();
    if (auto* mode = GameMode::current<GameModeHighscore>()) mode->addScore(m_iScore);
    world().destroy(object());
}

// --- NinjaToucher ----------------------------------------------------------------------------

void NinjaToucher::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_layerMaskFloor", m_layerMaskFloor);
}

void NinjaToucher::onFrame() {
    if (Collider* hit = colliderUnderPress(world(), m_cam.get(), m_layerMaskFloor))
        if (auto* target = hit->object().getComponent<NinjaObject>()) target->tap();
}

} // namespace yb
