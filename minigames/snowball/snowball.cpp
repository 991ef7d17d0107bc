/*
 * Turns device tilt into a force on the ball, and tiles the ball meets into growth and score.
 * TiltControl pushes the body on each frame that is not paused; when a tile's collider enters the
 * ball, SnowRoll switches the tile off, grows the ball and calls addScore on the current mode,
 * which works out the percentage from the tile count it took at creation. SnowGrid must therefore
 * have spawned its tiles before GameModeSnowRoll is created. LookAt reads the same input but asks
 * no game mode.
 */
#include "minigames/snowball/snowball.h"

#include "engine/input/input.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace yb {
namespace {

float signOf(float _f) {
    return _f < 0.0f ? -1.0f : 1.0f;
}

} // namespace

// --- GameModeSnowRoll ------------------------------------------------------------------------

void GameModeSnowRoll::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_transSnow", m_transSnow);
    v.field("m_iFullSnow", m_iFullSnow);
    v.field("m_iRelativeScore", m_iRelativeScore);
    v.field("m_effectMilestone", m_effectMilestone);
}

void GameModeSnowRoll::onCreate() {
    GameModeHighscore::onCreate();
    m_iFullSnow = m_transSnow ? static_cast<int>(m_transSnow->childCount()) : 0;
    m_iRelativeScore = 0;
    // Without tiles the score would divide by zero and nothing could ever be picked up.
    if (m_iFullSnow == 0) logError(fmt::format("{}: GameModeSnowRoll: no snow tiles under m_transSnow", object().path()));
}

void GameModeSnowRoll::addScore(int _iValue) {
    m_iRelativeScore += _iValue;
    const int before = m_iScore;
    // The share is worked out afresh from the running total, so truncation never adds up: 5 of 576
    // tiles give 0, 6 give 1.
    if (m_iFullSnow > 0)
        m_iScore = static_cast<int>(static_cast<float>(m_iRelativeScore) / static_cast<float>(m_iFullSnow) * 100.0f);
    updateScoreGUI();
    // Integer division finds the tenth: going from 9 to 10 plays, 10 to 11 does not, and a jump
    // from 0 to 33 plays once.
    if (m_effectMilestone && m_iScore / 10 > before / 10) m_effectMilestone->play();
}

bool GameModeSnowRoll::bIsSnow(const Collider& _col) const {
    return m_transSnow && _col.transform().parent() == m_transSnow.get();
}

// --- SnowRoll --------------------------------------------------------------------------------

void SnowRoll::visit(FieldVisitor& v) {
    TLRigidbody::visit(v);
    v.field("m_fScaleStep", m_fScaleStep);
    v.field("m_fMassStep", m_fMassStep);
    v.field("m_effectPickup", m_effectPickup);
    v.field("m_effectBump", m_effectBump);
    v.field("m_fBumpSpeed", m_fBumpSpeed);
}

void SnowRoll::onTriggerEnter(Collider& _col) {
    const auto* mode = GameMode::current<GameModeSnowRoll>();
    // The ball's solid and trigger spheres both meet a tile; the first deactivates it.
    if (!mode || !mode->bIsSnow(_col) || !_col.object().activeSelf()) return;
    _col.object().setActive(false);
    if (m_effectPickup) m_effectPickup->play();
    addSnow();
}

void SnowRoll::onContactBegin(const Contact& _contact) {
    if (!m_effectBump || _contact.points.empty()) return;
    // Rolling onto the ground is no bump: only a contact facing sideways counts.
    const glm::vec3 n = _contact.points.front().normal;
    // Only the speed along the normal counts: moving at (3, 0, 1) against a wall with normal (1,
    // 0, 0) gives 3, sliding along it gives 0.
    const float across = std::abs(glm::dot(_contact.relativeVelocity, n));
    if (std::abs(n.y) < 0.5f && across >= m_fBumpSpeed) m_effectBump->play();
}

void SnowRoll::addSnow() {
    if (m_rigidThis) m_rigidThis->setMass(m_rigidThis->mass() + m_fMassStep);
    Transform& t = object().transform();
    const glm::vec3 s = t.localScale();
    // Adding step / s raises the square of s by about twice the step: with 0.01, scale 1 becomes
    // 1.01, then about 1.0199.
    t.setLocalScale(s + glm::vec3(1.0f) * (m_fScaleStep / s.x));
    if (auto* mode = GameMode::current<GameModeHighscore>()) mode->addScore(1);
}

// --- TiltControl -----------------------------------------------------------------------------

void TiltControl::visit(FieldVisitor& v) {
    TLRigidbody::visit(v);
    v.field("m_fForce", m_fForce);
    v.field("m_acAccel", m_acAccel);
    v.field("v3AccOffset", v3AccOffset);
}

glm::vec3 TiltControl::v3Force(glm::vec3 _v3Acceleration) const {
    const glm::vec3 a = _v3Acceleration - v3AccOffset;
    // The curve is fed sizes, so the signs are put back afterwards. With m_fForce 10 and a curve
    // giving 0.5 at 0.5, a tilt of (-0.5, 0.5) becomes (-5, 0, 5).
    const float fx = m_acAccel.evaluate(std::abs(a.x));
    const float fz = m_acAccel.evaluate(std::abs(a.y));
    return glm::vec3(signOf(a.x) * fx, 0.0f, signOf(a.y) * fz) * m_fForce;
}

void TiltControl::onFrame() {
    const GameMode* mode = GameMode::instance.get();
    if (!mode || mode->bPaused() || !m_rigidThis) return;
    // A push made once per frame piles up until the next physics step, so it is weighed by the
    // frame's share of a step: the ball rolls alike at 30, 60 or 144 frames a second.
    const float share = world().time().dt / kFixedStep;
    m_rigidThis->addForce(v3Force(world().service<Input>().acceleration()) * share, ForceMode::Force);
}

// --- LookAt ----------------------------------------------------------------------------------

void LookAt::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_fParalaxFactor", m_fParalaxFactor);
    v.field("m_acAccel", m_acAccel);
    v.field("m_v3AccOffset", m_v3AccOffset);
    v.field("m_v3StartPos", m_v3StartPos);
    v.field("m_v3Acceleration", m_v3Acceleration);
}

void LookAt::onCreate() {
    TLBehaviour::onCreate();
    m_v3Acceleration = m_v3AccOffset;
    m_v3StartPos = trans()->position();
}

void LookAt::onFrame() {
    const glm::vec3 a = world().service<Input>().acceleration() - m_v3AccOffset;
    const float gx = m_acAccel.evaluate(std::abs(a.x));
    const float gy = m_acAccel.evaluate(std::abs(a.y));
    const glm::vec3 target(a.x < 0.0f ? gx : -gx, a.y < 0.0f ? gy : -gy, a.z);
    // Closes 30 % of the remaining gap per frame: from 0 towards -1 it reaches -0.3, then -0.51.
    m_v3Acceleration += (target - m_v3Acceleration) * 0.3f;

    Transform& t = *trans();
    // Offset from the stored start each time, so the sway cannot drift.
    t.setPosition(m_v3StartPos + glm::vec3(m_v3Acceleration.x, 0.0f, m_v3Acceleration.y) * m_fParalaxFactor);
    const glm::vec3 look = -t.position();
    if (glm::length(look) <= 0.0f) return; // at the origin there is nothing to look at
    // Square to both the view and world x, which keeps the camera from rolling: looking along (0,
    // -20, 15) gives (0, 15, 20), pointing up.
    const glm::vec3 up = glm::cross(look, glm::vec3(1.0f, 0.0f, 0.0f));
    t.setRotation(glm::quatLookAtLH(glm::normalize(look), glm::normalize(up)));
}

// --- SnowGrid --------------------------------------------------------------------------------

void SnowGrid::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_iSize", m_iSize);
    v.field("m_fSize", m_fSize);
    v.field("m_goPrefab", m_goPrefab);
}

void SnowGrid::spawn() {
    if (!m_goPrefab || !m_goPrefab->root) {
        logError(fmt::format("{}: SnowGrid: no tile template in m_goPrefab", object().path()));
        return;
    }
    // Half the field's width: 2 tiles 1.5 apart give 1.5, so the centres fall at -0.75 and 0.75.
    const float h = m_fSize * static_cast<float>(m_iSize) * 0.5f;
    for (int row = 0; row < m_iSize; ++row) {
        for (int col = 0; col < m_iSize; ++col) {
            const glm::vec3 at(m_fSize * 0.5f - h + m_fSize * static_cast<float>(col), 0.0f,
                               m_fSize * 0.5f - h + m_fSize * static_cast<float>(row));
            SceneObject* tile = world().instantiate(*m_goPrefab);
            if (!tile) return;
            tile->transform().setPosition(at);
            // Parented after being placed and keeping its world position, so the field stays
            // centred on the origin wherever this object stands.
            tile->transform().setParent(&object().transform(), true);
        }
    }
}

} // namespace yb
