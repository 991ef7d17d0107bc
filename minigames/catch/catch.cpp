/*
 * Drops presents along a line at a pace set by the elapsed round time, moves the catcher under the
 * held pointer and takes back what leaves play. Creation measures the line and builds the pool,
 * initGame starts the routine that alternates a drop and a wait, and finishGame stops it. A drain
 * hands presents to the pool, which settles them after the frame so that later drops can reuse
 * them.
 */
#include "minigames/catch/catch.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"
#include "toolkit/spawning.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {
namespace {

// Made with the scene: about as many presents as are ever in the air at once at the fastest rate.
constexpr std::size_t kPresentsReady = 12;

} // namespace

// --- GameModeCatch ---------------------------------------------------------------------------

void GameModeCatch::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_boxColSpawner", m_boxColSpawner);
    v.field("m_animCurveSpawnRate", m_animCurveSpawnRate);
    v.field("m_fSlowestEmmision", m_fSlowestEmmision);
    v.field("m_fFastestEmmision", m_fFastestEmmision);
    v.field("m_prefab", m_prefab);
    v.field("m_fMaxSpawnRotation", m_fMaxSpawnRotation);
    v.field("m_v3SpawnPos", m_v3SpawnPos);
    v.field("m_fSpawnWidth", m_fSpawnWidth);
    v.field("m_fLastSpawned", m_fLastSpawned);
}

void GameModeCatch::onCreate() {
    GameModeHighscore::onCreate();
    // Measured once here; moving the spawn box later has no effect until getSpawnArea runs again.
    getSpawnArea();
    // Either gap would otherwise only show as a round in which nothing ever falls.
    if (!m_boxColSpawner) logError(fmt::format("{}: GameModeCatch.m_boxColSpawner: no spawn box", object().path()));
    if (!GameObjectExtensions::rootComponent<Rigidbody>(m_prefab))
        logError(fmt::format("{}: GameModeCatch.m_prefab: no template whose root has a Rigidbody", object().path()));
    else m_pool.emplace(world(), *m_prefab->root, kPresentsReady);
}

void GameModeCatch::initGame() {
    GameModeHighscore::initGame();
    startRoutine(spawnDrops());
}

void GameModeCatch::gameUpdate() {
    GameModeHighscore::gameUpdate();
    if (m_eGameMode != GameState::Running) return; // the round ended in this frame
    if (world().time().time > m_fLastSpawned + 2.0f * m_fSlowestEmmision) {
        // The old routine must go first, or a merely late one would carry on beside the new one
        // and double the drops.
        stopAllRoutines();
        startRoutine(spawnDrops());
    }
}

void GameModeCatch::finishGame() {
    GameModeHighscore::finishGame();
    stopAllRoutines();
}

void GameModeCatch::onAfterFrame() {
    if (m_pool) m_pool->settle();
}

void GameModeCatch::giveBack(SceneObject& _present) {
    if (m_pool) m_pool->leave(_present);
    else world().destroy(_present);
}

void GameModeCatch::getSpawnArea() {
    if (!m_boxColSpawner) return;
    const Transform& box = m_boxColSpawner->transform();
    const glm::vec3 p = box.position();
    // A box 4 wide scaled by 2 gives 8, so around x = 0 the line starts at -4.
    const float w = box.localScale().x * m_boxColSpawner->size().x;
    m_fSpawnWidth = w;
    m_v3SpawnPos = {p.x - w / 2.0f, p.y, p.z};
}

float GameModeCatch::fSpawnInterval() const {
    const float f = std::clamp(fRelativeTime(), 0.0f, 1.0f);
    // With gaps of 1 and 0.3 seconds and the curve at 0.5 halfway, the wait is 1 - 0.7 * 0.5 =
    // 0.65 seconds.
    return m_fSlowestEmmision + (m_fFastestEmmision - m_fSlowestEmmision) * m_animCurveSpawnRate.evaluate(f);
}

Routine GameModeCatch::spawnDrops() {
    for (;;) {
        spawn();
        co_await wait::seconds(fSpawnInterval());
    }
}

void GameModeCatch::spawn() {
    // Stamped even when there is no pool, or the watchdog would restart the routine in every
    // frame.
    m_fLastSpawned = static_cast<float>(world().time().time);
    Random& random = world().random();
    const float x = random.range(0.0f, m_fSpawnWidth);
    if (!m_pool) return;
    SceneObject& clone = m_pool->take(m_v3SpawnPos + glm::vec3(x, 0.0f, 0.0f));
    const float r = random.range(-m_fMaxSpawnRotation, m_fMaxSpawnRotation);
    // The torque acts for one physics step: 1 on a unit box of 1 kg (inertia 1/6) over 0.02
    // seconds gives 0.12 radians a second.
    if (auto* body = clone.getComponent<Rigidbody>()) body->addTorque({0.0f, 0.0f, r}, ForceMode::Force);
}

// --- ControllableCatcher ---------------------------------------------------------------------

void ControllableCatcher::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_gameMode", m_gameMode);
    v.field("m_fDistance", m_fDistance);
}

void ControllableCatcher::onCreate() {
    TLBehaviour::onCreate();
    // Kept as the depth at which onFrame turns the pointer into a world position; without a camera
    // onFrame returns before using it.
    if (m_cam) m_fDistance = glm::distance(m_transThis->position(), m_cam->transform().position());
}

void ControllableCatcher::onFrame() {
    const GameMode* mode = GameMode::instance.get();
    const Input& input = world().service<Input>();
    if (!mode || mode->eGameMode() != GameState::Running || !input.pointerHeld() || !m_cam) return;
    // A press on the pause button is the menu's, not a move of the catcher.
    if (uiHoldsPointer(world())) return;
    const glm::vec2 pointer = input.pointerPosition();
    const float x = m_cam->screenToWorldPoint({pointer.x, pointer.y, m_fDistance}).x;
    const glm::vec3 p = m_transThis->position();
    m_transThis->setPosition({x, p.y, p.z});
}

void ControllableCatcher::onTriggerEnter(Collider&) {
    if (m_gameMode) m_gameMode->addScore(1);
}

// --- CatchDrain ------------------------------------------------------------------------------

void CatchDrain::onTriggerEnter(Collider& _other) {
    // When the current game is not Catch there is no pool to return to, so the object is
    // destroyed.
    if (auto* mode = GameMode::current<GameModeCatch>()) mode->giveBack(_other.object());
    else world().destroy(_other.object());
}

} // namespace yb
