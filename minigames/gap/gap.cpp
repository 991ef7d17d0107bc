/*
 * Keeps one falling cookie in play and lets the paddle knock it towards the goals. A destroyed
 * GapObject only sets a flag on the current game mode, whose next gameUpdate turns it into a drop
 * through spawnNext and spawn. The spawn line has to be measured in onCreate, before initGame
 * drops the first cookie. Paddle and goals never call each other: they meet only through the
 * cookie's physics, and each looks up the game mode for itself.
 */
#include "minigames/gap/gap.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/system.h"
#include "toolkit/drop_line.h"
#include "toolkit/spawning.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace yb {

// --- GameModeGap -----------------------------------------------------------------------------

void GameModeGap::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_boxColSpawner", m_boxColSpawner);
    v.field("m_animCurveSpawnRate", m_animCurveSpawnRate);
    v.field("m_fSlowestFallForce", m_fSlowestFallForce);
    v.field("m_fFastestFallForce", m_fFastestFallForce);
    v.field("m_arPrefabs", m_arPrefabs);
    v.field("m_fMaxSpawnRotation", m_fMaxSpawnRotation);
    v.field("m_v3SpawnPos", m_v3SpawnPos);
    v.field("m_fSpawnWidth", m_fSpawnWidth);
    v.field("m_bNextDue", m_bNextDue);
}

void GameModeGap::onCreate() {
    GameModeHighscore::onCreate();
    getSpawnArea();
    // Covers templates without a Rigidbody; the loop below skips those, so a bad template gets one
    // error line, not two.
    reportDropSetup(*this, "GameModeGap", m_boxColSpawner.get(), m_arPrefabs);
    // Without the marker the chain of drops would end with that template's first cookie.
    for (std::size_t i = 0; i < m_arPrefabs.size(); ++i)
        if (GameObjectExtensions::rootComponent<Rigidbody>(m_arPrefabs[i]) &&
            !GameObjectExtensions::rootComponent<GapObject>(m_arPrefabs[i]))
            logError(fmt::format("{}: GameModeGap.m_arPrefabs[{}]: needs a GapObject on its root", object().path(), i));
}

void GameModeGap::initGame() {
    GameModeHighscore::initGame();
    m_bNextDue = false;
    // The argument skips the state check, so the first drop does not depend on the state being
    // Running already.
    spawnNext(true);
}

void GameModeGap::gameUpdate() {
    // If the base update ends the round, spawnNext then finds another state and drops nothing.
    GameModeHighscore::gameUpdate();
    if (m_bNextDue) spawnNext(false);
}

void GameModeGap::getSpawnArea() {
    if (m_boxColSpawner) measureDropLine(*m_boxColSpawner, m_v3SpawnPos, m_fSpawnWidth);
}

void GameModeGap::spawnNext(bool _bInitial) {
    // Returning before the flag is cleared keeps the drop owed.
    if (m_eGameMode != GameState::Running && !_bInitial) return;
    m_bNextDue = false;
    spawn();
}

void GameModeGap::spawn() {
    dropOnLine(world(), m_v3SpawnPos, m_fSpawnWidth, m_arPrefabs, m_fMaxSpawnRotation, fFallForce());
}

float GameModeGap::fFallForce() const {
    // With forces 0 and 2 and the ease-in-out curve, a quarter of the round gives a blend of
    // 0.15625 and a push of 0.3125.
    return curveBlend(m_fSlowestFallForce, m_fFastestFallForce, m_animCurveSpawnRate, fRelativeTime());
}

// --- GapObject -------------------------------------------------------------------------------

void GapObject::onDestroy() {
    // Only notes the request, so no object is created in the middle of a destruction.
    if (auto* mode = GameMode::current<GameModeGap>()) mode->requestNext();
}

// --- TrambopolineMovable ---------------------------------------------------------------------

void TrambopolineMovable::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_fBounceForce", m_fBounceForce);
    v.field("m_fDistance", m_fDistance);
    v.field("m_tweenScale", m_tweenScale);
    v.field("m_effect", m_effect);
}

void TrambopolineMovable::onCreate() {
    TLBehaviour::onCreate();
    if (m_cam) m_fDistance = glm::distance(m_transThis->position(), m_cam->transform().position());
}

void TrambopolineMovable::onFrame() {
    const GameMode* mode = GameMode::instance.get();
    const Input& input = world().service<Input>();
    if (!mode || mode->bPaused() || !input.pointerHeld() || !m_cam) return;
    // A press on the pause button is the menu's, not a move of the paddle.
    if (uiHoldsPointer(world())) return;
    const glm::vec2 pointer = input.pointerPosition();
    // The stored distance is the depth at which the pixel is turned into a world point; only its x
    // is used.
    const float x = m_cam->screenToWorldPoint({pointer.x, pointer.y, m_fDistance}).x;
    const glm::vec3 p = m_transThis->position();
    m_transThis->setPosition({x, p.y, p.z});
}

void TrambopolineMovable::onContactBegin(const Contact& _contact) {
    if (!_contact.rigidbody || !_contact.collider) return;
    // Measured to the other collider's centre, not to the contact point: an offset of (3, 4, 0)
    // gives the direction (0.6, 0.8, 0).
    const glm::vec3 d = _contact.collider->transform().position() - m_transThis->position();
    // Centre on centre has no direction away: straight up is the paddle's way of saying no.
    const glm::vec3 away = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 1, 0);
    // Zeroing first makes the knock the same whatever speed the body came in with.
    _contact.rigidbody->setVelocity(glm::vec3(0.0f));
    // As an impulse, the speed it gives is the force divided by the mass: 5 on 0.5 kg gives 10.
    _contact.rigidbody->addForce(away * m_fBounceForce, ForceMode::Impulse);
    if (m_tweenScale) m_tweenScale->replay();
    // A contact may list no points, so the paddle's own position stands in.
    if (m_effect) m_effect->playAt(_contact.points.empty() ? m_transThis->position() : _contact.points.front().point);
}

// --- GapGoal ---------------------------------------------------------------------------------

void GapGoal::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_iScore", m_iScore);
    v.field("m_gameMode", m_gameMode);
}

// Replaces whatever the scene stored; without a highscore mode the goal scores nothing.
void GapGoal::onFirstFrame() { m_gameMode = GameMode::current<GameModeHighscore>(); }

void GapGoal::onTriggerEnter(Collider&) {
    if (m_gameMode) m_gameMode->addScore(m_iScore);
}

} // namespace yb
