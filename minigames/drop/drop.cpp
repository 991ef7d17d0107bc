/*
 * Presents pass from hook to sleigh to drain. DropHook takes one from its pool, marks it with
 * itself and holds it until trigger() lets it go and starts the reload. The Droppable's trigger
 * events then enter it in, or strike it from, the load of the Catcher it touches. Catcher moves in
 * the physics step and settles its load in the frame step, once all three axes have arrived.
 * DropDrain uses the mark left by the hook to send a present back to the right pool.
 */
#include "minigames/drop/drop.h"

#include "toolkit/game_state.h"
#include "toolkit/spawning.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {
namespace {

// Made with the hook: about as many of its presents as are ever in play at once, hanging,
// falling and riding in the sleigh.
constexpr std::size_t kPresentsReady = 4;

} // namespace

// --- GameModeDrop ----------------------------------------------------------------------------

void GameModeDrop::onCreate() {
    GameModeHighscore::onCreate();
    instance = this;
}

// --- Droppable -------------------------------------------------------------------------------

void Droppable::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("iValue", iValue);
    v.field("m_effectScore", m_effectScore);
}

void Droppable::onTriggerEnter(Collider& _other) {
    // There is no check for duplicates: a present that enters twice is listed twice and scores
    // twice.
    if (auto* catcher = _other.object().getComponent<Catcher>()) catcher->m_liDroppable.emplace_back(this);
}

void Droppable::onTriggerLeave(Collider& _other) {
    auto* catcher = _other.object().getComponent<Catcher>();
    if (!catcher) return;
    auto& load = catcher->m_liDroppable;
    // Takes out one entry for each leave, so two enters and one leave still score once. A leave
    // after the load was cleared finds nothing and does nothing.
    if (auto it = std::find(load.begin(), load.end(), this); it != load.end()) load.erase(it);
}

void Droppable::score() {
    if (auto* mode = GameMode::current<GameModeDrop>()) mode->addScore(iValue);
    if (m_effectScore) m_effectScore->play();
}

// --- Catcher ---------------------------------------------------------------------------------

void Catcher::visit(FieldVisitor& v) {
    TLRigidbody::visit(v);
    v.field("m_fSpeed", m_fSpeed);
    v.field("m_v3Start", m_v3Start);
    v.field("m_v3End", m_v3End);
    v.field("m_v3Direction", m_v3Direction);
    v.field("m_v3Lerp", m_v3Lerp);
    v.field("m_liDroppable", m_liDroppable);
}

void Catcher::onCreate() {
    TLRigidbody::onCreate();
    if (!m_rigidThis) logError(fmt::format("{}: Catcher: no Rigidbody to move", object().path()));
    // Start and end in one place would make no direction; the catcher then stays put.
    const glm::vec3 path = m_v3End - m_v3Start;
    const float length = glm::length(path);
    // From (15, 0, 0) to (-15, 0, 0) the path is 30 long and the direction (-1, 0, 0). Dividing by
    // a zero length would put NaN into every later position.
    m_v3Direction = length > 0.0f ? path / length : glm::vec3(0.0f);
    m_transThis->setPosition(m_v3Start);
}

void Catcher::onPhysicsStep() {
    // No time factor, as the speed is per step: 0.1 at 50 steps a second makes 5 units a second.
    // Nothing stops the body at the end point; it may overshoot until onFrame() sets it back.
    if (m_rigidThis) m_rigidThis->movePosition(m_transThis->position() + m_v3Direction * m_fSpeed);
}

glm::vec3 Catcher::v3Progress() const {
    const glm::vec3 p = m_transThis->position();
    // An axis without travel keeps this 1, which avoids a division by zero and lets onFrame() wait
    // for the other axes alone. From 15 to -15, standing at 0, the x axis gives -15 / -30 = 0.5.
    glm::vec3 progress(1.0f);
    for (int a = 0; a < 3; ++a)
        if (m_v3Start[a] != m_v3End[a])
            progress[a] = std::clamp((p[a] - m_v3Start[a]) / (m_v3End[a] - m_v3Start[a]), 0.0f, 1.0f);
    return progress;
}

void Catcher::onFrame() {
    // A present taken back leaves the load: a handle still leads to it, and it may hang again.
    std::erase_if(m_liDroppable, [](const Ref<Droppable>& d) { return d && !d->object().activeInHierarchy(); });
    const glm::vec3 progress = v3Progress();
    if (progress.x >= 1.0f && progress.y >= 1.0f && progress.z >= 1.0f) {
        for (auto& droppable : m_liDroppable)
            if (droppable) droppable->score();
        // Only the entries go, the presents stay in the scene. Left in the list, they would score
        // again at the next arrival.
        m_liDroppable.clear();
        m_transThis->setPosition(m_v3Start);
    }
    // Measured before the jump, so the frame of arrival shows 1 on each axis.
    m_v3Lerp = progress;
}

// --- DropHook --------------------------------------------------------------------------------

void DropHook::visit(FieldVisitor& v) {
    TLCommand::visit(v);
    v.field("m_prefab", m_prefab);
    v.field("m_fReloadTime", m_fReloadTime);
    v.field("m_rigidHanging", m_rigidHanging);
    v.field("m_effectDrop", m_effectDrop);
}

void DropHook::onCreate() {
    TLCommand::onCreate();
    if (!GameObjectExtensions::rootComponent<Rigidbody>(m_prefab))
        logError(fmt::format("{}: DropHook.m_prefab: no template whose root has a Rigidbody", object().path()));
    hang();
}

void DropHook::trigger() {
    if (!m_rigidHanging || !m_rigidHanging->object().activeInHierarchy() || gameIsPaused(world())) return;
    m_rigidHanging->setKinematic(false);
    m_rigidHanging->wakeUp();
    // Emptied at once, so that a second tap during the reload stops at the first test and starts
    // no second routine.
    m_rigidHanging = nullptr;
    if (m_effectDrop) m_effectDrop->play();
    startRoutine(reload());
}

Routine DropHook::reload() {
    co_await wait::seconds(m_fReloadTime);
    hang();
}

void DropHook::hang() {
    // Silent here, because onCreate() has already logged the missing template. It also lets the
    // body be used below without a null test.
    if (!GameObjectExtensions::rootComponent<Rigidbody>(m_prefab)) return;
    if (!m_pool) m_pool.emplace(world(), *m_prefab->root, kPresentsReady);
    SceneObject& clone = m_pool->take(m_transThis->position());
    // Without this mark a drain would destroy the present instead of returning it to the pool.
    if (auto* droppable = clone.getComponent<Droppable>()) droppable->m_hookFrom = this;
    m_rigidHanging = clone.getComponent<Rigidbody>();
    m_rigidHanging->setKinematic(true); // whatever the template says, it hangs still until let go
}

void DropHook::giveBack(SceneObject& _present) {
    if (m_pool) m_pool->leave(_present);
}

void DropHook::onAfterFrame() {
    if (m_pool) m_pool->settle();
}

// --- DropDrain -------------------------------------------------------------------------------

void DropDrain::onTriggerEnter(Collider& _other) {
    SceneObject& present = _other.object();
    auto* droppable = present.getComponent<Droppable>();
    if (droppable && droppable->m_hookFrom) droppable->m_hookFrom->giveBack(present);
    else world().destroy(present);
}

} // namespace yb
