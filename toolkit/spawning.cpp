/*
 * Places and names clones, and runs the timed transitions that show or hide a target. In
 * Spawnable, spawn and despawn register a callback and call spawnTransition, which starts the show
 * and then delayFinish; that waits out the length, runs the callbacks and, after a disappearance,
 * retires the target. The lengths come from setUp, so it has to run before the first transition.
 * Spawner and Instantiator clone their templates through the same GameObjectExtensions helper.
 */
#include "toolkit/spawning.h"

#include <algorithm>
#include <iterator>

namespace yb {

// --- GameObjectExtensions --------------------------------------------------------------------

SceneObject& GameObjectExtensions::take(Pool& _pool, Transform* _transParent, std::string_view _strName,
                                       std::optional<glm::vec3> _v3Pos, std::optional<glm::quat> _quat) {
    SceneObject& clone = _pool.take();
    place(clone, _transParent, _strName, _v3Pos, _quat);
    return clone;
}

SceneObject& GameObjectExtensions::take(Pool& _pool, Transform* _transParent, glm::vec3 _v3Pos, glm::quat _quat) {
    SceneObject& clone = _pool.take(); // named as the original, new or reused
    // The view handed to place points into this local buffer, so it is good only until this call
    // returns. Short names fit the buffer's inline storage and need no heap allocation.
    fmt::memory_buffer name;
    fmt::format_to(std::back_inserter(name), "{}(Clone)", clone.name());
    place(clone, _transParent, std::string_view(name.data(), name.size()), _v3Pos, _quat);
    return clone;
}

void GameObjectExtensions::place(SceneObject& _clone, Transform* _transParent, std::string_view _strName,
                                 std::optional<glm::vec3> _v3Pos, std::optional<glm::quat> _quat) {
    Transform& t = _clone.transform();
    t.setPosition(_v3Pos.value_or(glm::vec3(0.0f)));
    t.setRotation(_quat.value_or(glm::quat(1, 0, 0, 0)));
    // Parented after placing, with the world placement kept: a clone at x = 5 put under an
    // unrotated, unscaled parent at x = 2 gets local x = 3.
    t.setParent(_transParent, true);
    _clone.setName(_strName);
}

// --- Spawnable -------------------------------------------------------------------------------

void Spawnable::visit(FieldVisitor& v) {
    // The pending callbacks and m_pool are run-time state and not declared as fields, so
    // spawnInstance and renew set them on a pooled clone themselves.
    TLBehaviour::visit(v);
    v.field("m_goTarget", m_goTarget);
    v.field("m_arTweens", m_arTweens);
    v.field("m_arTweensDespawn", m_arTweensDespawn);
    v.field("m_particleSystemSpawn", m_particleSystemSpawn);
    v.field("m_particleSystemDespawn", m_particleSystemDespawn);
    v.field("m_audioClipSpawn", m_audioClipSpawn);
    v.field("m_audioClipDespawn", m_audioClipDespawn);
    v.field("m_fDelay", m_fDelay);
    v.field("m_fDelayDespawn", m_fDelayDespawn);
    v.field("m_bDestroyAfterDespawn", m_bDestroyAfterDespawn);
}

namespace {

float longest(float _fAtLeast, const std::vector<Ref<Tween>>& _arTweens) {
    // Starts from the given minimum and skips empty references: a minimum of 0.5 with tweens of
    // 0.3 and 0.8 gives 0.8, and with no tweens it stays 0.5.
    for (auto& t : _arTweens)
        if (t) _fAtLeast = std::max(_fAtLeast, t->duration());
    return _fAtLeast;
}

} // namespace

void Spawnable::onCreate() {
    setUp();
}

void Spawnable::setUp() {
    // Scene files have no editor to fill the target in.
    if (!m_goTarget) editorDefaults();
    m_fDelay = longest(m_fDelay, m_arTweens);
    // Starts from the appearance length raised just above, so the order of the two lines matters.
    // With an appearance of 0.8, a despawn tween of 0.5 gives 0.8 and one of 1.2 gives 1.2.
    // Without despawn tweens the lengths are equal, as the appearance tweens then play backwards.
    m_fDelayDespawn = longest(m_fDelay, m_arTweensDespawn);
}

void Spawnable::renew() {
    // Must happen before startClone registers the new callback, or that one would be dropped too.
    m_spawnCallback.clear();
    // A tween's clock is not a field: a reused clone's would still stand where play left it.
    // The appearance goes last, so the clone shows its start as a new one does.
    for (auto* tweens : {&m_arTweensDespawn, &m_arTweens})
        for (auto& t : *tweens)
            if (t) t->resetToBeginning();
    setUp();
}

void Spawnable::editorDefaults() {
    m_goTarget = &object();
}

void Spawnable::spawn(SpawnCallback _callback) {
    addCallback(std::move(_callback));
    spawnTransition(true);
}

void Spawnable::despawn(SpawnCallback _callback) {
    // Goes through the two-argument overload, so a subclass that overrides that one sees both
    // kinds of call.
    despawn(m_bDestroyAfterDespawn, std::move(_callback));
}

void Spawnable::despawn(bool _bDestroy, SpawnCallback _callback) {
    // Stays set for later calls of the one-argument despawn as well.
    m_bDestroyAfterDespawn = _bDestroy;
    addCallback(std::move(_callback));
    spawnTransition(false);
}

void Spawnable::despawnCallback() {
    SceneObject* target = m_goTarget.get();
    // The callbacks have run by now, and one of them may have destroyed the target.
    if (!target) return;
    if (m_bDestroyAfterDespawn) remove(*target);
    else target->setActive(false);
}

void Spawnable::remove(SceneObject& _o) {
    // lock holds the pool alive until give has returned; once the pool's owners have let it go,
    // the object is destroyed instead.
    if (auto pool = m_pool.lock()) pool->give(_o);
    else world().destroy(_o);
}

void Spawnable::spawnTransition(bool _bState) {
    SceneObject* target = m_goTarget.get();
    // The target turns active at the start of an appearance, so a despawn that interrupts one
    // passes this check.
    if (!target || target->activeSelf() == _bState) return;
    // Drops the delayed end of the transition being replaced; left running, it would run the
    // pending callbacks before the new length is over. Calls still waiting in delay on this
    // behaviour stop too.
    stopAllRoutines();
    if (_bState) {
        // Comes before the routine is started: the target is by default this behaviour's own
        // object, and routines do not outlive deactivation.
        target->setActive(true);
        if (m_particleSystemSpawn) m_particleSystemSpawn->play();
        for (auto& t : m_arTweens)
            if (t) t->playForward();
    } else {
        if (m_particleSystemDespawn) m_particleSystemDespawn->play();
        // With no despawn tweens the appearance tweens get play(false) and run backwards;
        // otherwise the despawn tweens get play(true).
        const bool reverse = m_arTweensDespawn.empty();
        for (auto& t : reverse ? m_arTweens : m_arTweensDespawn)
            if (t) t->play(!reverse);
    }
    // Last: with a length of 0 the end runs now and may destroy this behaviour's object.
    spawnDelayCallback(_bState);
}

void Spawnable::spawnDelayCallback(bool _bState) {
    startRoutine(delayFinish(_bState));
}

Routine Spawnable::delayFinish(bool _bState) {
    // The end is fixed once from the start time: begun at 12.0 with a length of 0.8, the loop
    // resumes each frame until real time reaches 12.8.
    const double end = world().time().realTime + (_bState ? m_fDelay : m_fDelayDespawn);
    while (world().time().realTime < end)
        co_await wait::frame();
    // Before despawnCallback, which may destroy the object that holds this behaviour and its
    // callbacks.
    runCallbacks();
    if (!_bState) despawnCallback();
}

void Spawnable::startClone(SpawnCallback _callback) {
    addCallback(std::move(_callback));
    if (object().activeInHierarchy()) spawnDelayCallback(true);
}

void Spawnable::addCallback(SpawnCallback _callback) {
    // An empty std::function throws when called, so it is never stored.
    if (_callback) m_spawnCallback.push_back(std::move(_callback));
}

void Spawnable::runCallbacks() {
    // Taken out first: a callback may register the callback of its next transition.
    auto pending = std::move(m_spawnCallback);
    // Callbacks registered during the loop land in this emptied list, so they neither run in this
    // round nor disturb the iteration.
    m_spawnCallback.clear();
    for (auto& callback : pending)
        callback();
    // The storage comes back for the next transition's callbacks, so a pooled clone's despawn
    // does not allocate anew each time it plays.
    if (m_spawnCallback.empty()) {
        // Reached only if no callback registered another, since the swap would otherwise carry it
        // off. clear destroys the finished callables but keeps the capacity that the swap hands
        // back.
        pending.clear();
        m_spawnCallback.swap(pending);
    }
}

// --- Spawner ---------------------------------------------------------------------------------

void Spawner::visit(FieldVisitor& v) {
    TLCommand::visit(v);
    v.field("m_fRespawnDelay", m_fRespawnDelay);
    v.field("m_cmdPrefab", m_cmdPrefab);
    v.field("m_cmdInstance", m_cmdInstance);
    v.field("m_bCanTrigger", m_bCanTrigger);
}

void Spawner::onCreate() {
    // Needed before cloneInstance, which reads the position through it.
    m_transThis = &transform();
    cloneInstance();
}

void Spawner::trigger() {
    if (!m_cmdInstance) return;
    m_cmdInstance->trigger();
    startRoutine(respawn());
}

Routine Spawner::respawn() {
    // Runs within startRoutine, before the first wait, so a second trigger already finds no
    // instance. With a delay of 5, a trigger at 10 brings the next instance at 15.
    m_cmdInstance = nullptr;
    co_await wait::seconds(m_fRespawnDelay);
    cloneInstance();
}

void Spawner::cloneInstance() {
    // An empty m_cmdPrefab yields nullptr, and trigger then does nothing.
    m_cmdInstance = GameObjectExtensions::instantiate<TLCommand>(this, m_cmdPrefab.get(), nullptr,
                                                                 m_transThis->position(), glm::quat(1, 0, 0, 0));
}

// --- SpawnObject -----------------------------------------------------------------------------

void SpawnObject::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_tweenSpawn", m_tweenSpawn);
    v.op("spawnEffect", [this] { spawnEffect(); });
}

void SpawnObject::spawnEffect() {
    if (m_tweenSpawn) m_tweenSpawn->replay();
}

// --- Instantiator ----------------------------------------------------------------------------

void Instantiator::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_goPrefab", m_goPrefab);
}

void Instantiator::onCreate() {
    // Fills m_transThis, which serves below as both parent and source of the placement; the clone
    // therefore sits at the parent's own origin, unrotated relative to it.
    TLBehaviour::onCreate();
    GameObjectExtensions::instantiate<SceneObject>(this, m_goPrefab.get(), m_transThis, m_transThis->position(),
                                                   m_transThis->rotation());
}

} // namespace yb
