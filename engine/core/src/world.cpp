/*
 * Takes objects and their components through creation, enabling, frame steps and destruction.
 * frame() advances the clock, walks lists of behaviours grouped by the hooks they have, resumes
 * coroutine sequences, then carries out the destructions and scene loads queued meanwhile.
 * Callbacks may add or remove behaviours during a walk, so a removed entry leaves a hole that
 * flushDestructions() later closes through compact(). refreshActivation() turns changes in the
 * tree into create, enable and disable calls, with creation coming before the first enable.
 */
#include "engine/core/world.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace yb {
namespace {

World*& currentWorld() {
    static World* w = nullptr;
    return w;
}

// Float steps summed in double drift a hair below round targets; waits and fixed steps allow it.
constexpr double kTimeSlack = 1e-5;

} // namespace

// The new world becomes the current one and remembers its predecessor, which the destructor puts
// back if this world is still current then.
World::World() : m_previousCurrent(currentWorld()) { currentWorld() = this; }

World::~World() {
    // The loop below looks at m_roots afresh on each turn, so a root created by an onDestroy
    // callback is torn down as well.
    m_inFrame = false;
    while (!m_roots.empty()) destroyNow(*m_roots.back());
    for (auto& t : m_tasks)
        if (t->root) t->root.destroy();
    m_tasks.clear();
    // Services go after the objects and sequences, whose onDestroy callbacks and coroutine locals
    // may still use them.
    m_services.clear();
    if (currentWorld() == this) currentWorld() = m_previousCurrent;
}

World* World::current() { return currentWorld(); }

// --- The frame ---------------------------------------------------------------------------------

void World::frame(float realDt) {
    // While this is set, loadScene() only queues its request and CallbackScope leaves destructions
    // to step 6.
    m_inFrame = true;
    ++m_time.frame;
    m_time.unscaledDt = realDt;
    // At a time scale of 0.5, a real step of 0.02 advances time by 0.01 and realTime by 0.02.
    m_time.dt = realDt * m_time.timeScale;
    m_time.time += m_time.dt;
    m_time.realTime += realDt;

    // 1. Fixed steps: behaviours' physics steps, the simulation, then its notifications.
    runFixedSteps();

    // 2. Press notifications on colliders, through the main camera.
    for (auto* h : m_hooks) h->presses(*this);

    // 3. Per-frame steps (a behaviour's first-frame step runs just before its first one).
    // Started entries all have the step: ensureStarted let the others go.
    m_framers.forEach([this](Behaviour& b, std::uint8_t flags) {
        if (flags & BehaviourList::kStarted) [[likely]] return b.onFrame(); // all but a first frame
        ensureStarted(b);
        // Checked again because onFirstFrame may have disabled b, and because b may have been
        // listed for its first-frame step alone.
        if (b.m_enableNotified && (b.m_hooks & kHookFrame)) b.onFrame();
    });

    // 4. Timed sequences: those waiting a frame and those whose wait has run out.
    resumeRoutines();

    // 5. After all per-frame work.
    m_afterFramers.forEach([](Behaviour& b, std::uint8_t) { b.onAfterFrame(); });

    // 6. Pending destructions, then scene changes requested during the frame.
    flushDestructions();
    applyPendingSceneLoads();
    // Building a scene runs callbacks that can queue more destructions; they are done before
    // anything is rendered.
    flushDestructions();
    m_inFrame = false;

    // 7. Render, then the immediate-mode GUI.
    for (auto* h : m_hooks) h->render(*this);
    for (auto* h : m_hooks) h->gui(*this);
}

// Spends scaled time in equal steps, so the simulation does not depend on the frame rate, and
// carries the remainder over. If the step were 0.02, a frame of 0.05 would run two steps and keep
// 0.01 for the next frame.
void World::runFixedSteps() {
    if (m_time.timeScale <= 0) return;
    // The cap discards time beyond kMaxCatchUp, so one long stall does not lead to a long burst of
    // steps.
    m_fixedAccumulator = std::min<double>(m_fixedAccumulator + m_time.dt, kMaxCatchUp);
    // Callbacks read the fixed step from m_time.dt during the loop; the frame's own value is put
    // back at the end.
    const float frameDt = m_time.dt;
    // The slack can leave the accumulator slightly below zero, which the next frame makes up for:
    // with a step of 0.02, 0.019995 counts as a full step and leaves -0.000005.
    while (m_fixedAccumulator + kTimeSlack >= kFixedStep) {
        m_fixedAccumulator -= kFixedStep;
        m_inFixedStep = true;
        m_time.dt = kFixedStep;
        m_physicsSteppers.forEach([this](Behaviour& b, std::uint8_t flags) {
            if (flags & BehaviourList::kStarted) [[likely]] return b.onPhysicsStep();
            ensureStarted(b);
            if (b.m_enableNotified && (b.m_hooks & kHookPhysicsStep)) b.onPhysicsStep();
        });
        // Two separate loops, so that every hook has simulated before the first one sends
        // notifications.
        for (auto* h : m_hooks) h->physicsSimulate(*this, kFixedStep);
        for (auto* h : m_hooks) h->physicsNotify(*this);
    }
    m_inFixedStep = false;
    m_time.dt = frameDt;
}

// kActive follows m_enableNotified, not m_enabled, so a behaviour that is created but not yet
// enabled is passed over by the walks.
std::uint8_t World::BehaviourList::flagsOf(const Behaviour& b) {
    return (b.m_enableNotified ? kActive : 0) | (b.m_started ? kStarted : 0);
}

// m_items and m_flags run in parallel, and the behaviour records its position under this list's
// m_index, so remove() and setFlags() need no search.
void World::BehaviourList::add(Behaviour& b, std::uint8_t flags) {
    b.m_slots[m_index] = m_items.size();
    m_items.push_back(&b);
    m_flags.push_back(flags);
    ++m_live;
}

// Leaves a null entry instead of closing the gap, so a walk in progress neither skips nor repeats
// a neighbour. The cleared flags keep forEach() from dereferencing the null. Calling it for an
// absent behaviour does nothing.
void World::BehaviourList::remove(Behaviour& b) {
    std::size_t& slot = b.m_slots[m_index];
    if (slot == kAbsent) return;
    m_items[slot] = nullptr;
    m_flags[slot] = 0;
    slot = kAbsent;
    --m_live;
}

// m_ahead counts behaviours that are prepared but not yet listed. Allocating for them now means
// registering them later need not grow the vectors in the middle of a frame.
void World::BehaviourList::holdRoom(int change) {
    m_ahead = change > 0 ? m_ahead + 1 : m_ahead - 1;
    // compact() lets holes grow to as many as the live entries, so a list can reach twice them.
    const std::size_t most = std::max<std::size_t>(64, 2 * (m_live + m_ahead) + 2);
    if (m_items.capacity() >= most) return;
    // At least doubles, so a run of single reservations does not reallocate every time. With 40
    // live, 10 ahead and a capacity of 64, 102 are needed and 128 are reserved.
    m_items.reserve(std::max(most, 2 * m_items.capacity()));
    m_flags.reserve(m_items.capacity());
}

void World::BehaviourList::setFlags(const Behaviour& b, std::uint8_t flags) {
    const std::size_t slot = b.m_slots[m_index];
    if (slot != kAbsent) m_flags[slot] = flags;
}

template <class Fn>
void World::BehaviourList::forEach(Fn&& fn) {
    // Enabled and notified is active and enabled at every point a walk can see. Index loop:
    // a step may add behaviours, and the vectors may move.
    const std::size_t n = m_items.size();
    // Entries added by fn lie past n and wait for the next walk. Flags are read when their index
    // comes up, so a behaviour disabled or removed earlier in this walk is skipped.
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t flags = m_flags[i];
        if (flags & kActive) fn(*m_items[i], flags);
    }
}

// Closes the holes and keeps the order. It moves entries, so it must not run during a walk of the
// same list.
void World::BehaviourList::compact() {
    // Small lists and those at least half live are left alone: of 100 entries, 50 live ones stay
    // as they are and 49 are compacted.
    if (m_items.size() <= 64 || m_live >= m_items.size() / 2) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]) continue;
        m_items[kept] = m_items[i];
        m_flags[kept] = m_flags[i];
        // The recorded slot has to follow the move, or a later remove() would clear some other
        // behaviour's entry.
        m_items[kept]->m_slots[m_index] = kept;
        ++kept;
    }
    m_items.resize(kept);
    m_flags.resize(kept);
}

// Reached from both the fixed-step and the per-frame walk; whichever gets to b first runs its
// first-frame step.
void World::ensureStarted(Behaviour& b) {
    if (b.m_started) return;
    // Set before the callback, so a nested call returns at once and onFirstFrame is not repeated.
    b.m_started = true;
    syncListFlags(b);
    // Held only for their first-frame step: from now on the walks skip them.
    if (!(b.m_hooks & kHookFrame)) m_framers.remove(b);
    if (!(b.m_hooks & kHookPhysicsStep)) m_physicsSteppers.remove(b);
    if (b.m_hooks & kHookFirstFrame) b.onFirstFrame();
}

// Negative scales become 0, which stops scaled time and the fixed steps but not realTime.
void World::setTimeScale(float scale) { m_time.timeScale = std::max(0.f, scale); }

// --- Objects -----------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, Transform* parent, bool live) {
    auto obj = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    if (parent) {
        SceneObject& p = parent->object();
        // Anything added under a template becomes part of that template, and so stays inert.
        ref.m_prototype = p.m_prototype;
        ref.m_parent = &p;
        p.m_children.push_back(std::move(obj));
        // Under a parent that is not live yet, the object waits until bringToLife() on an ancestor
        // reaches it.
        live = live && p.m_live;
    } else {
        m_roots.push_back(std::move(obj));
    }
    if (live) bringToLife(ref);
    return ref;
}

// The object is not put among the roots, so the returned pointer is its one owner, and find() and
// scene loads do not see it.
std::shared_ptr<SceneObject> World::createPrototype(std::string name) {
    auto obj = std::make_shared<SceneObject>(*this, std::move(name));
    obj->m_prototype = true;
    return obj;
}

void World::bringToLife(SceneObject& root) {
    if (root.m_prototype) return;
    CallbackScope scope(*this);
    auto mark = [](auto& self, SceneObject& o) -> void {
        o.m_live = true;
        for (auto& c : o.m_children) self(self, *c);
    };
    // The whole tree is marked before any callback runs, so a creation step that adds a child
    // anywhere in it finds a live parent.
    mark(mark, root);
    ready(root, false); // what stays inactive for now is made ahead as well
    refreshActivation(root, !root.m_parent || root.m_parent->m_activeInHierarchy);
}

// Recomputes activity from here down. An object whose state is unchanged keeps its components as
// they are, but its children are still visited, since they may have become live or changed parent.
void World::refreshActivation(SceneObject& o, bool parentActive) {
    const bool now = o.m_live && !o.m_prototype && !o.isDestroyed() && o.m_activeSelf && parentActive;
    if (now != o.m_activeInHierarchy) {
        o.m_activeInHierarchy = now;
        // Index loops: creation steps may add components or children.
        for (std::size_t i = 0; i < o.m_components.size(); ++i) {
            Component& c = *o.m_components[i];
            if (now) {
                if (!c.m_created) create(c);
                // create() runs user code that may have disabled the component, enabled it already
                // or deactivated the object, so all three are checked again.
                if (c.m_enabled && !c.m_enableNotified && o.m_activeInHierarchy) enable(c);
            } else {
                // Sequences end for good when the object becomes inactive, even on a component
                // that was not enabled; reactivation does not restart them.
                if (auto* b = dynamic_cast<Behaviour*>(&c)) stopRoutines(*b);
                if (c.m_enableNotified) disable(c);
            }
        }
    }
    // Passes on the current state rather than `now`, because a callback above may have switched
    // the object again.
    for (std::size_t i = 0; i < o.m_children.size(); ++i) refreshActivation(*o.m_children[i], o.m_activeInHierarchy);
}

// The room the name of an object made ahead gets, whatever the standard library keeps inline (15
// characters on most, 10 on the web's): a pool's clone renamed as it is taken ("Present(Clone)")
// costs the same everywhere.
constexpr std::size_t kNameRoom = 15;

void World::prepare(SceneObject& o) { ready(o, true); }

void World::ready(SceneObject& o, bool madeAhead) {
    if (madeAhead) o.m_name.reserve(kNameRoom);
    for (auto& c : o.m_components)
        if (!c->m_created) prepare(*c);
    for (auto& child : o.m_children) ready(*child, madeAhead);
}

void World::reserveChildren(SceneObject* parent, std::size_t more) {
    auto& list = parent ? parent->m_children : m_roots;
    list.reserve(list.capacity() + more); // on top of what others took, so reservations add up
}

void World::prepare(Component& c) {
    if (c.m_prepared) return;
    c.m_prepared = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // The hooks are read this early because holdRoom() needs them to know which lists b will
        // join.
        b->m_hooks = b->behaviourHooks();
        holdRoom(*b, +1);
    }
    c.onPrepare();
}

// Picks the same lists as queueBehaviour() does for a behaviour that has not started, so the room
// held matches the entries added later.
void World::holdRoom(Behaviour& b, int change) {
    b.m_roomHeld = change > 0;
    const bool firstFrameDue = b.m_hooks & kHookFirstFrame;
    m_all.holdRoom(change);
    if (firstFrameDue || (b.m_hooks & kHookFrame)) m_framers.holdRoom(change);
    if (firstFrameDue || (b.m_hooks & kHookPhysicsStep)) m_physicsSteppers.holdRoom(change);
    if (b.m_hooks & kHookAfterFrame) m_afterFramers.holdRoom(change);
}

// A created behaviour has list entries and a merely prepared one has reserved room; whichever it
// is gets given back.
void World::forgetBehaviour(Behaviour& b) {
    if (b.m_created) unregisterBehaviour(b);
    else if (b.m_roomHeld) holdRoom(b, -1);
}

void World::create(Component& c) {
    // A component that was not prepared ahead is about to be listed anyway, so no room is held for
    // it.
    if (!c.m_prepared) {
        c.m_prepared = true;
        c.onPrepare();
    }
    // Set before registration and onCreate, so a callback that triggers activation again does not
    // create the component twice.
    c.m_created = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) registerBehaviour(*b);
    c.onCreate();
}

void World::enable(Component& c) {
    // The state and list flags change before the callback, so an onEnable that disables its own
    // component still gets a matching onDisable.
    c.m_enableNotified = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->m_created) syncListFlags(*b);
    c.onEnable();
}

void World::disable(Component& c) {
    c.m_enableNotified = false;
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->m_created) syncListFlags(*b);
    c.onDisable();
}

void World::registerBehaviour(Behaviour& b) {
    // Comes before the hooks are read again: the room has to be returned to the lists it was taken
    // from.
    if (b.m_roomHeld) holdRoom(b, -1); // the room becomes its entries
    b.m_hooks = b.behaviourHooks();
    for (std::size_t& slot : b.m_slots) slot = ~std::size_t{0};
    queueBehaviour(b);
}

// Moves b to the end of its lists. m_started is kept, so a first-frame step that has run is not
// due again.
void World::requeueBehaviour(Behaviour& b) {
    unregisterBehaviour(b);
    queueBehaviour(b);
}

void World::queueBehaviour(Behaviour& b) {
    // A pending first-frame step puts b in both walks even without their hooks. With just the
    // first-frame and after-frame hooks, b joins all four lists, and ensureStarted() later takes
    // it out of the two it does not need.
    const bool firstFrameDue = (b.m_hooks & kHookFirstFrame) && !b.m_started;
    const std::uint8_t flags = BehaviourList::flagsOf(b);
    m_all.add(b, flags);
    if (firstFrameDue || (b.m_hooks & kHookFrame)) m_framers.add(b, flags);
    if (firstFrameDue || (b.m_hooks & kHookPhysicsStep)) m_physicsSteppers.add(b, flags);
    if (b.m_hooks & kHookAfterFrame) m_afterFramers.add(b, flags);
}

void World::syncListFlags(const Behaviour& b) {
    const std::uint8_t flags = BehaviourList::flagsOf(b);
    for (BehaviourList* list : {&m_all, &m_framers, &m_physicsSteppers, &m_afterFramers}) list->setFlags(b, flags);
}

void World::unregisterBehaviour(Behaviour& b) {
    for (BehaviourList* list : {&m_all, &m_framers, &m_physicsSteppers, &m_afterFramers}) list->remove(b);
}

// Outside a frame the outermost scope does the flushing, once no callback is left on the stack;
// inside one, step 6 does it.
World::CallbackScope::~CallbackScope() {
    if (--m_world.m_callbackDepth == 0 && !m_world.m_inFrame && m_flush == Flush::OnExit) m_world.flushDestructions();
}

void World::attachComponent(SceneObject& o, std::shared_ptr<Component> c) {
    // This scope does not flush on exit, so a component that queued its own destruction in
    // onCreate still exists when control returns to the caller.
    CallbackScope scope(*this, CallbackScope::Flush::WithNextFrame);
    Component& ref = *c;
    ref.m_object = &o;
    o.m_components.push_back(std::move(c));
    // On an inactive object creation waits until refreshActivation() finds the object active.
    if (!o.m_activeInHierarchy) return;
    create(ref);
    if (ref.m_enabled && o.m_activeInHierarchy && !ref.m_enableNotified) enable(ref);
}

void World::setActive(SceneObject& o, bool active) {
    CallbackScope scope(*this);
    o.m_activeSelf = active;
    refreshActivation(o, !o.m_parent || o.m_parent->m_activeInHierarchy);
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.m_enabled == enabled) return;
    CallbackScope scope(*this);
    c.m_enabled = enabled;
    // On an inactive object just the wish is stored; refreshActivation() acts on it later.
    if (!c.m_object->m_activeInHierarchy) return;
    if (enabled) {
        if (!c.m_created) create(c);
        if (!c.m_enableNotified) enable(c);
    } else if (c.m_enableNotified) {
        disable(c);
    }
}

std::vector<std::shared_ptr<SceneObject>>& World::siblingsOf(SceneObject& o) {
    return o.m_parent ? o.m_parent->m_children : m_roots;
}

void World::reparent(SceneObject& o, SceneObject* parent) {
    // Starts at the new parent itself, so putting an object under itself is refused too. Such a
    // loop would cut the subtree off from the roots.
    for (SceneObject* p = parent; p; p = p->m_parent)
        if (p == &o) {
            logErrorf("cannot put '{}' under its own descendant '{}'", o.path(), parent->path());
            return;
        }
    if (parent && parent->m_prototype != o.m_prototype) {
        logErrorf("cannot move '{}' between a template and a scene", o.path());
        return;
    }
    auto& from = siblingsOf(o);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& s) { return s.get() == &o; });
    if (it == from.end()) return;
    // Holds the object alive while it is in neither list. siblingsOf() depends on m_parent, so the
    // old list is looked up before the change and the new one after it.
    std::shared_ptr<SceneObject> keep = std::move(*it);
    from.erase(it);
    o.m_parent = parent;
    o.transform().markChanged(); // the world placement follows the new parent
    siblingsOf(o).push_back(std::move(keep));
    refreshActivation(o, !parent || parent->m_activeInHierarchy);
}

// "Menu/Play/Label" looks for a root "Menu" and then for "Play/Label" inside it. If several roots
// share the name, they are tried in turn until one has the rest of the path.
SceneObject* World::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : m_roots) {
        if (r->name() != head || r->isDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* found = r->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Marks the topmost ancestor, since scene loads decide root by root; the whole tree around o
// stays.
void World::keepAcrossLoads(SceneObject& o) {
    SceneObject* root = &o;
    while (root->m_parent) root = root->m_parent;
    root->m_survives = true;
}

// --- Destruction -------------------------------------------------------------------------------

void World::destroy(SceneObject& o) {
    if (o.isDestroyed() || o.m_pendingDestroy) return;
    if (o.m_prototype) {
        logErrorf("'{}' belongs to a template and cannot be destroyed", o.path());
        return;
    }
    if (destroysAtOnce()) {
        destroyNow(o);
        return;
    }
    // The mark makes further requests for this object return early, so it is queued once.
    o.m_pendingDestroy = true;
    m_pendingObjects.emplace_back(&o);
}

void World::destroy(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        logErrorf("the transform of '{}' cannot be destroyed", c.object().path());
        return;
    }
    if (c.isDestroyed()) return;
    m_pendingComponents.emplace_back(&c);
    if (destroysAtOnce()) flushDestructions();
}

void World::tearDown(SceneObject& o) {
    const bool wasActive = o.m_activeInHierarchy;
    o.m_activeInHierarchy = false;
    // A full pass of its own, so every component is disabled before the first onDestroy runs.
    for (auto& c : o.m_components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopRoutines(*b);
        if (wasActive && c->m_enableNotified) disable(*c);
    }
    for (auto& c : o.m_components) {
        if (c->m_created) c->onDestroy();
        c->m_destroyed = true;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) forgetBehaviour(*b);
    }
    o.m_destroyed = true;
    // The children as they are now: their teardown may touch the list. They wait on a stack the
    // nested teardowns share, so tearing down allocates nothing once the stack has grown.
    const std::size_t from = m_tearDownStack.size();
    m_tearDownStack.insert(m_tearDownStack.end(), o.m_children.begin(), o.m_children.end());
    const std::size_t to = m_tearDownStack.size();
    // By index, because nested calls push onto the same stack and may move it. Its shared pointers
    // keep the children alive even if a callback changes the child list.
    for (std::size_t i = from; i < to; ++i) tearDown(*m_tearDownStack[i]);
    m_tearDownStack.resize(from);
}

void World::destroyNow(SceneObject& o) {
    if (o.isDestroyed()) return;
    tearDown(o);
    // Looked up after the teardown, whose callbacks may have changed the list. Only the top object
    // is unlinked; its descendants are released along with it.
    auto& siblings = siblingsOf(o);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == &o; });
    if (it != siblings.end()) {
        std::shared_ptr<SceneObject> last = std::move(*it);
        siblings.erase(it);
        o.m_parent = nullptr;
    }
}

void World::flushDestructions() {
    // Callbacks can queue further destructions, so this repeats until both queues are empty.
    while (!m_pendingObjects.empty() || !m_pendingComponents.empty()) {
        // The batch is moved out first, so that new requests go into a fresh vector and not the
        // one being walked.
        auto components = std::move(m_pendingComponents);
        m_pendingComponents.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) stopRoutines(*b);
            if (c->m_enableNotified) disable(*c);
            if (c->m_created) c->onDestroy();
            c->m_destroyed = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) forgetBehaviour(*b);
            auto& list = c->m_object->m_components;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(m_pendingObjects);
        m_pendingObjects.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
    for (BehaviourList* list : {&m_all, &m_framers, &m_physicsSteppers, &m_afterFramers}) list->compact();
}

// --- Scenes ------------------------------------------------------------------------------------

void World::setSceneSource(std::unique_ptr<SceneSource> source) { m_sceneSource = std::move(source); }

void World::loadScene(std::string name) {
    if (!m_sceneSource || !m_sceneSource->has(name)) {
        logErrorf("scene '{}' does not exist; staying in '{}'", name, m_sceneName);
        return;
    }
    // There is one pending name, so the last request made in a frame wins.
    if (m_inFrame) m_pendingScene = std::move(name);
    else applySceneLoad(name);
}

std::shared_ptr<SceneLoad> World::loadSceneAsync(std::string name) {
    auto op = std::make_shared<SceneLoad>();
    op->m_name = name;
    op->m_requestFrame = m_time.frame;
    if (!m_sceneSource || !m_sceneSource->has(name)) {
        logErrorf("scene '{}' does not exist; staying in '{}'", name, m_sceneName);
        // Marked done even though it failed, so code waiting on the operation does not wait
        // forever.
        op->m_done = true;
        return op;
    }
    m_asyncLoads.push_back(op);
    return op;
}

void World::applySceneLoad(const std::string& name) {
    // Collected first, because destroyNow() erases from m_roots.
    std::vector<SceneObject*> leaving;
    for (auto& r : m_roots)
        if (!r->m_survives) leaving.push_back(r.get());
    const bool wasInFrame = m_inFrame;
    m_inFrame = false; // destruction of the old scene is immediate
    for (SceneObject* o : leaving) destroyNow(*o);
    m_inFrame = wasInFrame;
    m_sceneName = name;
    CallbackScope scope(*this);
    m_sceneSource->build(*this, name);
}

void World::applyPendingSceneLoads() {
    // The name is emptied before loading, so a loadScene() call made during the build is kept for
    // the next frame.
    if (!m_pendingScene.empty()) applySceneLoad(std::exchange(m_pendingScene, {}));
    // Moves the loads that are due to the back. One requested in frame 10 stays in front during
    // frame 10 and is applied in frame 11.
    auto due = std::partition(m_asyncLoads.begin(), m_asyncLoads.end(),
                              [this](auto& op) { return op->m_requestFrame >= m_time.frame; });
    // Taken out before any scene is built, since building may add requests to m_asyncLoads.
    std::vector<std::shared_ptr<SceneLoad>> ready(due, m_asyncLoads.end());
    m_asyncLoads.erase(due, m_asyncLoads.end());
    for (auto& op : ready) {
        applySceneLoad(op->m_name);
        op->m_done = true;
    }
}

// --- Frame hooks -------------------------------------------------------------------------------

void World::notifyApplicationPause(bool paused) {
    CallbackScope scope(*this);
    m_all.forEach([paused](Behaviour& b, std::uint8_t) { b.onApplicationPause(paused); });
}

// Adding the same hooks twice has no effect. They are held by plain pointer, so they must be
// removed before they are destroyed.
void World::addFrameHooks(FrameHooks& hooks) {
    if (std::find(m_hooks.begin(), m_hooks.end(), &hooks) == m_hooks.end()) m_hooks.push_back(&hooks);
}

void World::removeFrameHooks(FrameHooks& hooks) { std::erase(m_hooks, &hooks); }

// --- Sequences ---------------------------------------------------------------------------------

void World::startRoutine(Behaviour& owner, Routine routine) {
    if (!routine) return;
    if (!owner.object().activeInHierarchy() || owner.isDestroyed()) {
        logErrorf("cannot start a timed sequence on inactive '{}'", owner.object().path());
        return;
    }
    std::unique_ptr<RoutineTask> task;
    if (m_spareTasks.empty()) {
        task = std::make_unique<RoutineTask>();
    } else {
        task = std::move(m_spareTasks.back());
        m_spareTasks.pop_back();
    }
    task->world = this;
    task->owner = &owner;
    // The task now owns the coroutine frame, which has to be destroyed by hand.
    task->root = routine.release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    ++owner.m_routines;
    RoutineTask& ref = *task;
    m_tasks.push_back(std::move(task));
    resume(ref);
}

void World::stopRoutines(Behaviour& owner) {
    if (owner.m_routines == 0) return;
    for (auto& t : m_tasks) {
        if (t->owner != &owner || t->stopped) continue;
        t->stopped = true;
        --owner.m_routines;
        // Destroying a coroutine that is still executing is undefined, so one that stops itself is
        // just marked, and resume() frees it once it has suspended.
        if (!t->running && t->root) {
            t->root.destroy();
            t->root = {};
        }
    }
}

void World::beginWait(RoutineTask& task, co::coroutine_handle<> leaf, WaitRequest request) {
    task.leaf = leaf;
    task.waitFrame = m_time.frame;
    // A scaled wait of 0.5 begun at time 2.0 is due at 2.5 and stands still while the time scale
    // is 0.
    if (request.kind == WaitKind::Scaled) task.waitUntil = m_time.time + request.seconds;
    if (request.kind == WaitKind::Unscaled) task.waitUntil = m_time.realTime + request.seconds;
    task.wait = std::move(request);
}

bool World::waitIsOver(const RoutineTask& t) const {
    // Every wait lasts at least until the next frame, even one of zero seconds or with a condition
    // that already holds.
    if (m_time.frame <= t.waitFrame) return false;
    switch (t.wait.kind) {
    case WaitKind::Frame: return true;
    case WaitKind::Scaled: return m_time.time + kTimeSlack >= t.waitUntil;
    case WaitKind::Unscaled: return m_time.realTime + kTimeSlack >= t.waitUntil;
    case WaitKind::Until: return !t.wait.condition || t.wait.condition();
    }
    return false;
}

void World::resume(RoutineTask& t) {
    t.running = true;
    do {
        // If the flag is set during the run, whatever t.leaf has become is resumed straight away,
        // without waiting for a frame.
        t.handedOver = false;
        t.leaf.resume();
    } while (t.handedOver);
    t.running = false;
    // A sequence stopped during its run was already taken off the owner's count by stopRoutines().
    if (t.done && !t.stopped) {
        t.stopped = true;
        --t.owner->m_routines;
    }
    if (t.stopped && t.root) {
        t.root.destroy();
        t.root = {};
    }
}

void World::resumeRoutines() {
    // Sequences started during this walk have already run to their first wait, so they are left
    // for the next frame.
    const std::size_t n = m_tasks.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *m_tasks[i];
        // A sequence of an object on its way out would act for something already abandoned.
        if (!t.stopped && !t.owner->object().isBeingDestroyed() && waitIsOver(t)) resume(t);
    }
    // Ended sequences leave in order; their tasks are kept for the next sequences started.
    auto ended = [](const std::unique_ptr<RoutineTask>& t) { return t->stopped && !t->root; };
    // Starting at the first ended task keeps `out` behind `it`, so no task is moved onto itself.
    auto out = std::find_if(m_tasks.begin(), m_tasks.end(), ended);
    for (auto it = out; it != m_tasks.end(); ++it) {
        if (ended(*it)) {
            **it = RoutineTask{};
            m_spareTasks.push_back(std::move(*it));
        } else {
            *out++ = std::move(*it);
        }
    }
    m_tasks.erase(out, m_tasks.end());
}

} // namespace yb
