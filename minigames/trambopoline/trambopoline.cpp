/*
 * Runs a catching round: the game mode drops templates along a line, the player tilts a trampoline
 * by circling the pointer around it, and whatever enters the catch box scores and is destroyed.
 * The drop interval, the push and the catcher's travel time are blended by curves over the round's
 * relative time. Trampoline and catcher move only while a mode exists and is not paused, whereas
 * the trigger handlers make no such check. The spawn line and the catcher's end points are
 * measured in onCreate, so moving those objects afterwards has no effect.
 */
#include "minigames/trambopoline/trambopoline.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/system.h"
#include "toolkit/drop_line.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace yb {
namespace {

bool running(const GameMode* _mode) { return _mode && !_mode->bPaused(); }

} // namespace

// --- GameModeTrambopoline --------------------------------------------------------------------

void GameModeTrambopoline::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_boxColSpawner", m_boxColSpawner);
    v.field("m_animCurveSpawnRate", m_animCurveSpawnRate);
    v.field("m_fStartEmission", m_fStartEmission);
    v.field("m_fEndEmission", m_fEndEmission);
    v.field("m_fSlowestFallForce", m_fSlowestFallForce);
    v.field("m_fFastestFallForce", m_fFastestFallForce);
    v.field("m_arPrefabs", m_arPrefabs);
    v.field("m_fMaxSpawnRotation", m_fMaxSpawnRotation);
    v.field("m_v3SpawnPos", m_v3SpawnPos);
    v.field("m_fSpawnWidth", m_fSpawnWidth);
}

void GameModeTrambopoline::onCreate() {
    GameModeHighscore::onCreate();
    getSpawnArea();
    reportDropSetup(*this, "GameModeTrambopoline", m_boxColSpawner.get(), m_arPrefabs);
}

void GameModeTrambopoline::initGame() {
    GameModeHighscore::initGame();
    startRoutine(spawnNext());
}

void GameModeTrambopoline::finishGame() {
    GameModeHighscore::finishGame();
    // Ends the spawn chain, which otherwise keeps starting its own successor.
    stopAllRoutines();
}

void GameModeTrambopoline::getSpawnArea() {
    // Without a collider, position and width keep the values they already have.
    if (m_boxColSpawner) measureDropLine(*m_boxColSpawner, m_v3SpawnPos, m_fSpawnWidth);
}

// Spawns before it waits, so the first drop comes at once. Each link reads the curve anew, which
// lets the interval follow the round.
Routine GameModeTrambopoline::spawnNext() {
    spawn();
    co_await wait::seconds(curveBlend(m_fStartEmission, m_fEndEmission, m_animCurveSpawnRate, fRelativeTime()));
    startRoutine(spawnNext());
}

void GameModeTrambopoline::spawn() {
    const float push = curveBlend(m_fSlowestFallForce, m_fFastestFallForce, m_animCurveSpawnRate, fRelativeTime());
    dropOnLine(world(), m_v3SpawnPos, m_fSpawnWidth, m_arPrefabs, m_fMaxSpawnRotation, push);
}

// --- Trambopoline ----------------------------------------------------------------------------

void Trambopoline::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_fMinAngle", m_fMinAngle);
    v.field("m_fMaxAngle", m_fMaxAngle);
    v.field("m_fForce", m_fForce);
    v.field("m_tweenScale", m_tweenScale);
    v.field("m_effect", m_effect);
    v.field("m_v3LastDir", m_v3LastDir);
}

void Trambopoline::onFrame() {
    const Input& input = world().service<Input>();
    if (!running(GameMode::instance.get()) || !m_cam || uiHoldsPointer(world())) return;
    // A press only stores the direction, so the trampoline does not jump to the finger; the frames
    // after it turn by what was swept since.
    if (input.pointerPressed())
        m_v3LastDir = v3Dir();
    else if (input.pointerHeld())
        turnTowards(v3Dir());
}

glm::vec3 Trambopoline::v3Dir() const {
    // The depth of the screen point is dropped, so the turn is the angle swept on the screen.
    const glm::vec3 centre = m_cam->worldToScreenPoint(object().transform().position());
    const glm::vec2 pointer = world().service<Input>().pointerPosition();
    return glm::vec3(pointer.x - centre.x, pointer.y - centre.y, 0.0f);
}

// Adds the angle between the last and the new direction to the current tilt. The arc cosine has no
// sign, so the cross product decides the side: from 0 to 3 degrees its z is positive, and a tilt
// of 10 becomes 13.
void Trambopoline::turnTowards(const glm::vec3& _v3Dir) {
    // A pointer right on the centre has no direction: keep the last one until it leaves.
    if (glm::length(_v3Dir) < 1e-3f) return;
    if (glm::length(m_v3LastDir) >= 1e-3f) {
        // Rounding can lift the product of two unit vectors just above 1, where acos returns NaN.
        const float cosine = std::clamp(glm::dot(glm::normalize(m_v3LastDir), glm::normalize(_v3Dir)), -1.0f, 1.0f);
        const float theta = glm::degrees(std::acos(cosine));
        float a = object().transform().eulerAngles().z;
        // The limits are signed: a tilt of -30 read as 330 would be clamped to the upper limit.
        while (a > 180.0f)
            a -= 360.0f;
        const bool counterClockwise = glm::cross(m_v3LastDir, _v3Dir).z > 0.0f;
        object().transform().setEulerAngles({0.0f, 0.0f, clampAngle(counterClockwise ? a + theta : a - theta)});
    }
    // Stored even when the clamp swallowed the turn, so sweeping back from a limit acts at once.
    m_v3LastDir = _v3Dir;
}

// std::clamp requires low <= high, and the two limits may be set in either order.
float Trambopoline::clampAngle(float _fAngle) const {
    return std::clamp(_fAngle, std::min(m_fMinAngle, m_fMaxAngle), std::max(m_fMinAngle, m_fMaxAngle));
}

void Trambopoline::onTriggerEnter(Collider& _other) {
    Rigidbody* body = _other.attachedRigidbody();
    if (!body) return;
    // An impulse divides by the mass: a force of 4 adds 8 m/s to a body of 0.5 kg.
    body->addForce(object().transform().up() * m_fForce, ForceMode::Impulse);
    if (m_tweenScale) m_tweenScale->replay();
    if (m_effect) m_effect->play();
}

// --- TrambopolineCatchBox --------------------------------------------------------------------

void TrambopolineCatchBox::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_iScore", m_iScore);
    v.field("m_tweenScale", m_tweenScale);
    v.field("m_effect", m_effect);
    v.field("m_gameMode", m_gameMode);
}

void TrambopolineCatchBox::onFirstFrame() { m_gameMode = GameMode::current<GameModeHighscore>(); }

void TrambopolineCatchBox::onTriggerEnter(Collider& _other) {
    if (m_tweenScale) m_tweenScale->replay();
    if (m_effect) m_effect->play();
    if (m_gameMode) m_gameMode->addScore(m_iScore);
    // The whole body goes, also when the collider that entered sits on one of its children.
    Rigidbody* body = _other.attachedRigidbody();
    world().destroy(body ? body->object() : _other.object());
}

// --- TrambopolineCatcher ---------------------------------------------------------------------

void TrambopolineCatcher::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_transPreview", m_transPreview);
    v.field("m_transTop", m_transTop);
    v.field("m_v3PosTop", m_v3PosTop);
    v.field("m_transBottom", m_transBottom);
    v.field("m_v3PosBottom", m_v3PosBottom);
    v.field("m_fLerpValue", m_fLerpValue);
    v.field("m_fTime", m_fTime);
    v.field("m_fPingTime", m_fPingTime);
    v.field("m_fDirectionFactor", m_fDirectionFactor);
    v.field("m_animCurveSpeedLerp", m_animCurveSpeedLerp);
    v.field("m_animCurvePingLerp", m_animCurvePingLerp);
    v.field("m_fSlowPingTime", m_fSlowPingTime);
    v.field("m_fFastPingTime", m_fFastPingTime);
    v.field("m_gameMode", m_gameMode);
}

void TrambopolineCatcher::onCreate() {
    TLBehaviour::onCreate();
    // Copies the world position, so the catcher's own movement cannot shift its end points.
    if (m_transTop) m_v3PosTop = m_transTop->position();
    if (m_transBottom) m_v3PosBottom = m_transBottom->position();
    if (!m_transPreview || !m_transTop || !m_transBottom)
        logError(fmt::format("{}: TrambopolineCatcher: needs m_transPreview, m_transTop and m_transBottom",
                             object().path()));
}

void TrambopolineCatcher::onFirstFrame() { m_gameMode = GameMode::current<GameModeHighscore>(); }

void TrambopolineCatcher::onFrame() {
    if (!running(m_gameMode.get()) || !m_transPreview) return;
    // The time for one way, refreshed every frame; m_fTime is not rescaled when it changes.
    m_fPingTime = curveBlend(m_fSlowPingTime, m_fFastPingTime, m_animCurveSpeedLerp, m_gameMode->fRelativeTime());
    m_fTime += world().time().dt * m_fDirectionFactor;
    const float a = m_fTime / m_fPingTime;
    // The direction is set, not toggled, so several frames beyond an end cannot flip it back. With
    // 2 seconds per way, m_fTime = 2.01 gives 1.005: the catcher turns and the clamp below holds
    // it at the bottom.
    if (a <= 0.0f)
        m_fDirectionFactor = 1.0f;
    else if (a >= 1.0f)
        m_fDirectionFactor = -1.0f;
    m_fLerpValue = std::clamp(a, 0.0f, 1.0f);
    const float c = m_animCurvePingLerp.evaluate(m_fLerpValue);
    m_transPreview->setPosition(m_v3PosTop + (m_v3PosBottom - m_v3PosTop) * c);
}

} // namespace yb
