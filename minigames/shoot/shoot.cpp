/*
 * Moves one physics body from sack to sack and turns each change of sack into points and a camera
 * climb. A press reaches ShootSack::onFrame, which launches the body; ShootSackCatcher then offers
 * the collider in its volume to catchShootable, and a successful catch is reported to
 * GameModeSack::sackCollect. Three fields carry a sack's state: while it holds the gift,
 * m_rigidShootable and m_transShootable are set; in flight only the former is, with m_bShot true;
 * an empty sack has neither. The catcher takes the body before the mode makes the previous sack
 * let go, so for a moment both refer to it.
 */
#include "minigames/shoot/shoot.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/common.hpp>

namespace yb {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kDegreesToRadians = 0.017453292f;

// The body a collider belongs to; before the body joins the simulation, the one on its object.
Rigidbody* bodyOf(const Collider& _col) {
    if (Rigidbody* body = _col.attachedRigidbody()) return body;
    return _col.object().getComponent<Rigidbody>();
}

void play(const Ref<SpecialEffect>& _effect) {
    if (_effect) _effect->play();
}

} // namespace

// --- GameModeSack ----------------------------------------------------------------------------

void GameModeSack::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_transCam", m_transCam);
    v.field("m_acCamMove", m_acCamMove);
    v.field("m_fCamMoveTime", m_fCamMoveTime);
    v.field("m_v3CamTargetPos", m_v3CamTargetPos);
    v.field("m_sackLastCollect", m_sackLastCollect);
    v.field("m_fYOffset", m_fYOffset);
    v.field("m_iReward", m_iReward);
}

void GameModeSack::onCreate() {
    GameModeHighscore::onCreate();
    // Replaces any value from the scene. Later climbs add to this target, not to the camera's
    // position.
    if (m_transCam) m_v3CamTargetPos = m_transCam->position();
    else logError(fmt::format("{}: GameModeSack: no camera in m_transCam", object().path()));
}

void GameModeSack::sackCollect(ShootSack& _sack) {
    if (&_sack == m_sackLastCollect.get()) {
        play(_sack.m_effectMiss);
        return;
    }
    // Raising the target and not the camera's present position keeps a catch in mid-climb on whole
    // levels: from y = 3, two catches lead to 8.5 and then 14.
    m_v3CamTargetPos += kUp * m_fYOffset;
    if (ShootSack* left = m_sackLastCollect.get()) {
        // The move comes first because setRandomPos reads the world positions of the end points
        // again. With 5.5 to a level, a sack at 0 goes to 16.5.
        left->object().transform().translate(kUp * m_fYOffset * 3.0f);
        left->setRandomPos();
    }
    // Two climbs running together would both write the camera's position.
    stopAllRoutines();
    startRoutine(camMove());
    addScore(m_iReward);
    m_sackLastCollect = &_sack;
    play(_sack.m_effectScore);
}

Routine GameModeSack::camMove() {
    if (!m_transCam) co_return;
    const glm::vec3 start = m_transCam->position();
    // With a climb time of 0 or less the loop is skipped and the camera goes straight to the
    // target.
    for (float t = 0.0f; t < m_fCamMoveTime;) {
        t += world().time().dt;
        m_transCam->setPosition(glm::mix(start, m_v3CamTargetPos, m_acCamMove.evaluate(t / m_fCamMoveTime)));
        co_await wait::frame();
        // The camera may have gone during the wait.
        if (!m_transCam) co_return;
    }
    // The last step can run past m_fCamMoveTime, so the end position is set exactly.
    m_transCam->setPosition(m_v3CamTargetPos);
}

// --- ShootSack -------------------------------------------------------------------------------

void ShootSack::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_gameMode", m_gameMode);
    v.field("m_transPreview", m_transPreview);
    v.field("m_transFrom", m_transFrom);
    v.field("m_v3From", m_v3From);
    v.field("m_transTo", m_transTo);
    v.field("m_v3To", m_v3To);
    v.field("m_fLerpValue", m_fLerpValue);
    v.field("m_fTime", m_fTime);
    v.field("m_fPingTime", m_fPingTime);
    v.field("m_fDirectionFactor", m_fDirectionFactor);
    v.field("m_animCurvePingLerp", m_animCurvePingLerp);
    v.field("m_tweenShoot", m_tweenShoot);
    v.field("m_transShootableAnchor", m_transShootableAnchor);
    v.field("m_rigidShootable", m_rigidShootable);
    v.field("m_transShootable", m_transShootable);
    v.field("m_fMaxTorque", m_fMaxTorque);
    v.field("m_fShootForce", m_fShootForce);
    v.field("m_bShot", m_bShot);
    v.field("m_effectShoot", m_effectShoot);
    v.field("m_effectScore", m_effectScore);
    v.field("m_effectMiss", m_effectMiss);
}

void ShootSack::onCreate() {
    TLBehaviour::onCreate();
    if (m_transFrom) m_v3From = m_transFrom->position();
    if (m_transTo) m_v3To = m_transTo->position();
    if (!m_gameMode) logError(fmt::format("{}: ShootSack: no game mode in m_gameMode", object().path()));
    if (Rigidbody* start = m_rigidShootable.get()) {
        if (Collider* col = start->object().getComponent<Collider>()) collectShootable(*col);
        else logError(fmt::format("{}: ShootSack: the shootable has no collider", object().path()));
    }
    // Converts the field in place, so it must happen only once: 10 becomes about 0.175.
    m_fMaxTorque *= kDegreesToRadians;
    m_fTime += world().random().range(0.0f, 1.0f) * m_fPingTime;
    ping();
}

void ShootSack::onFrame() {
    if (!m_gameMode || m_gameMode->bPaused()) return;
    // The sack stands still only in flight: m_rigidShootable stays set after a shot, together with
    // m_bShot.
    if (!m_rigidShootable || !m_bShot) ping();
    // Every sack watches the pointer; only the one holding the gift fires, so a tap is one shot.
    if (m_rigidShootable && !m_bShot && world().service<Input>().pointerPressed() && !uiHoldsPointer(world()))
        shoot();
}

void ShootSack::ping() {
    m_fTime += world().time().dt * m_fDirectionFactor;
    const float a = m_fTime / m_fPingTime;
    // m_fTime itself is not clamped, only the value derived from it. With m_fPingTime at 0.91 and
    // 60 frames a second from 0, frame 55 gives a = 1.007, which turns the direction and holds the
    // sack at its end; frame 56 gives 0.989 and it moves back.
    if (a <= 0.0f) m_fDirectionFactor = 1.0f;
    else if (a >= 1.0f) m_fDirectionFactor = -1.0f;
    m_fLerpValue = std::clamp(a, 0.0f, 1.0f);
    updatePos();
}

void ShootSack::updatePos() {
    if (m_transPreview) m_transPreview->setPosition(glm::mix(m_v3From, m_v3To, m_animCurvePingLerp.evaluate(m_fLerpValue)));
}

void ShootSack::collectShootable(Collider& _col) {
    Rigidbody* body = bodyOf(_col);
    if (!body) return;
    m_rigidShootable = body;
    body->setVelocity(glm::vec3(0.0f));
    body->object().setActive(false);
    m_transShootable = &body->transform();
    m_transShootable->setParent(m_transShootableAnchor.get(), true);
    // Puts the gift exactly at the anchor, wherever in the opening it was caught.
    m_transShootable->setLocalPosition(glm::vec3(0.0f));
    m_bShot = false;
}

void ShootSack::setRandomPos() {
    m_rigidShootable = nullptr;
    m_bShot = false;
    m_fTime = world().random().range(0.0f, 1.0f);
    if (m_transFrom) m_v3From = m_transFrom->position();
    if (m_transTo) m_v3To = m_transTo->position();
    ping();
}

bool ShootSack::catchShootable(Collider& _col) {
    const Rigidbody* body = bodyOf(_col);
    // The velocity has to be read before collectShootable zeroes it. Exactly 0 counts as a catch.
    if (!body || body->velocity().y > 0.0f) return false; // on its way up it passes the opening
    collectShootable(_col);
    if (m_tweenShoot) m_tweenShoot->replay();
    if (m_gameMode) m_gameMode->sackCollect(*this);
    return true;
}

// Needs m_rigidShootable to be set; onFrame checks that before calling.
void ShootSack::shoot() {
    Rigidbody& body = *m_rigidShootable;
    m_bShot = true;
    body.setVelocity(glm::vec3(0.0f));
    body.setAngularVelocity(glm::vec3(0.0f));
    body.object().setActive(true);
    body.addForce(kUp * m_fShootForce, ForceMode::Impulse);
    body.addTorque(glm::vec3(0.0f, 0.0f, 1.0f) * world().random().range(-m_fMaxTorque, m_fMaxTorque), ForceMode::Impulse);
    if (m_transShootable) m_transShootable->setParent(nullptr, true);
    m_transShootable = nullptr;
    if (m_tweenShoot) m_tweenShoot->replay();
    play(m_effectShoot);
}

// --- ShootSackCatcher ------------------------------------------------------------------------

void ShootSackCatcher::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_sack", m_sack);
}

void ShootSackCatcher::onTriggerEnter(Collider& _col) {
    // Remembered even if the catch is refused, so a body that enters while rising is tried again
    // on each physics step. Only one collider is kept: a newer entry replaces it.
    m_colInside = &_col;
    tryCatch();
}

void ShootSackCatcher::onTriggerLeave(Collider& _col) {
    // Another collider leaving must not clear the one remembered.
    if (m_colInside.get() == &_col) m_colInside = nullptr;
}

void ShootSackCatcher::onPhysicsStep() {
    tryCatch();
}

void ShootSackCatcher::tryCatch() {
    // Forgotten once caught; otherwise the held body, with its velocity at zero, could be taken
    // again on the next step and count as a fall back.
    if (m_colInside && m_sack && m_sack->catchShootable(*m_colInside)) m_colInside = nullptr;
}

} // namespace yb
