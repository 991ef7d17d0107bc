#include "minigames/balancing/balancing.h"

#include "engine/input/input.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {

// --- BalanceStar -----------------------------------------------------------------------------

void BalanceStar::visit(FieldVisitor& v) {
    TLRigidbody::visit(v);
    v.field("m_fPush", m_fPush);
    v.field("m_fTorqueSwitchDelayMin", m_fTorqueSwitchDelayMin);
    v.field("m_fTorqueSwitchDelayMax", m_fTorqueSwitchDelayMax);
    v.field("m_fMaxRandomTorque", m_fMaxRandomTorque);
    v.field("m_fCurrentTorque", m_fCurrentTorque);
    v.field("m_fMaxRot", m_fMaxRot);
    v.field("m_particle", m_particle);
    v.field("m_fMaxScoreRot", m_fMaxScoreRot);
    v.field("m_fScorePerSecond", m_fScorePerSecond);
    v.field("m_fScore", m_fScore);
    v.field("m_effectPoint", m_effectPoint);
    v.field("m_effectLimit", m_effectLimit);
    v.field("m_effectTapLeft", m_effectTapLeft);
    v.field("m_effectTapRight", m_effectTapRight);
}

void BalanceStar::onCreate() {
    TLRigidbody::onCreate();
    // Without a body neither pushes nor taps could move it: the round would score for nothing.
    if (!m_rigidThis) logError(fmt::format("{}: BalanceStar: no Rigidbody on its object", object().path()));
}

void BalanceStar::onFirstFrame() {
    m_gameMode = GameMode::current<GameModeHighscore>();
    startRoutine(setRandomTorque());
}

void BalanceStar::onFrame() {
    const Input& input = world().service<Input>();
    // Also before the start and while paused: the push then waits for the physics to run.
    if (input.pointerPressed()) tap(input.pointerPosition().x);
    const float a = fAngle();
    if (-m_fMaxScoreRot < a && a < m_fMaxScoreRot) {
        if (m_particle) m_particle->object().setActive(true);
        scoreFrame();
        return;
    }
    if (m_particle) m_particle->object().setActive(false);
    if (a < -m_fMaxRot || a > m_fMaxRot) holdAtLimit(a);
}

Routine BalanceStar::setRandomTorque() {
    m_fCurrentTorque = world().random().range(-m_fMaxRandomTorque, m_fMaxRandomTorque);
    spin(m_fCurrentTorque);
    co_await wait::seconds(world().random().range(m_fTorqueSwitchDelayMin, m_fTorqueSwitchDelayMax));
    startRoutine(setRandomTorque());
}

float BalanceStar::fTapTorque(float _fPointerX) const {
    const float x = _fPointerX / static_cast<float>(world().service<Input>().screenWidth());
    return x < 0.5f ? -m_fPush : m_fPush;
}

float BalanceStar::fAngle() const {
    float a = object().transform().eulerAngles().z;
    while (a < -180.0f)
        a += 360.0f;
    while (a > 180.0f)
        a -= 360.0f;
    return a;
}

void BalanceStar::tap(float _fPointerX) {
    const float impulse = fTapTorque(_fPointerX);
    spin(impulse);
    // Feedback only in play: the press on the start button is a tap too.
    if (!m_gameMode || m_gameMode->bPaused()) return;
    if (const auto& effect = impulse < 0.0f ? m_effectTapLeft : m_effectTapRight) effect->play();
}

void BalanceStar::spin(float _fImpulse) {
    if (m_rigidThis) m_rigidThis->addRelativeTorque({0.0f, 0.0f, _fImpulse}, ForceMode::Impulse);
}

void BalanceStar::scoreFrame() {
    // The frame step is 0 while the game stands still, so nothing accrues before the start,
    // while paused or after the end.
    m_fScore += world().time().dt * m_fScorePerSecond;
    while (m_fScore > 0.0f) {
        if (m_gameMode) m_gameMode->addScore(1);
        if (m_effectPoint) m_effectPoint->play();
        m_fScore -= 1.0f;
    }
}

void BalanceStar::holdAtLimit(float _fAngle) {
    object().transform().setEulerAngles({0.0f, 0.0f, std::clamp(_fAngle, -m_fMaxRot, m_fMaxRot)});
    if (m_rigidThis) m_rigidThis->setAngularVelocity(glm::vec3(0.0f));
    if (m_effectLimit) m_effectLimit->play();
}

} // namespace yb
