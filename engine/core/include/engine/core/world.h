#pragma once
// The world: every scene object, the current scene, the clocks, the timed sequences and the
// frame loop. One world runs on one thread; nothing here locks.
//
// Sections: objects and templates · scenes · time and random · services and frame hooks ·
// the frame · sequences (internal).
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resource.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace yb {

// A template ("prefab"): an object hierarchy that lives outside every scene and is cloned.
class Template : public Resource {
public:
    std::shared_ptr<SceneObject> root;
};

// Where scenes come from (the data layer reads them from files). build() creates the scene's
// objects with `live = false` and brings each root to life in file order.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool has(std::string_view name) const = 0;
    virtual bool build(World& world, std::string_view name) = 0;
    virtual std::vector<std::string> names() const = 0;
};

// An asynchronous scene load; poll isDone() once per frame.
class SceneLoad {
public:
    bool isDone() const { return m_done; }
    const std::string& sceneName() const { return m_name; }

private:
    friend class World;
    std::string m_name;
    bool m_done = false;
    std::uint64_t m_requestFrame = 0;
};

// Engine modules that take part in the frame (physics, presses, rendering) implement these.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void physicsSimulate(World&, float /*dt*/) {}
    virtual void physicsNotify(World&) {}
    virtual void presses(World&) {}
    virtual void render(World&) {}
    virtual void gui(World&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently made world that is still alive; for the few static game operations
    // that have no object to start from.
    static World* current();

    // --- Objects and templates --------------------------------------------------------------
    // A new active object, at the root of the scene or under `parent` (local values at
    // identity). With live = false it stays inert until bringToLife() (loaders use this).
    SceneObject& createObject(std::string name, Transform* parent = nullptr, bool live = true);
    // The root of a template's hierarchy; its descendants are made with createObject(name,
    // &root->transform(), false) and are prototypes too.
    std::shared_ptr<SceneObject> createPrototype(std::string name);
    // Runs the creation steps of an assembled (not yet live) hierarchy, in hierarchy order.
    void bringToLife(SceneObject& root);

    // Copies the hierarchy with every component value; handles into the copied hierarchy are
    // remapped to the copies. Without a parent the clone sits at the root with the original's
    // world placement; with one, it keeps the original's local values under that parent.
    // With live = false the clone stays assembled but inert (loaders apply overrides first).
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr, bool live = true);
    // nullptr (and an error line) for an empty template.
    SceneObject* instantiate(const Template& tpl, Transform* parent = nullptr, bool live = true);
    // Makes an inactive clone of `original` like a new one again: names, layers, own active
    // flags and every component value as in the original, handles remapped into the clone.
    // Its behaviours step after every behaviour made before now, as a new clone's would. Nothing
    // runs; state a component keeps outside its fields stays. false, with nothing changed, when
    // the clone is active or no longer has the original's objects and components.
    bool restoreClone(const SceneObject& original, SceneObject& clone);
    // Readies an object made ahead of play (Pool::prepare): every component in its tree that has
    // not been created runs onPrepare, the behaviours lists hold room for its behaviours and
    // names room to be renamed, so that its first activation allocates as little as a reuse.
    void prepare(SceneObject& object);
    // Room for `more` objects under `parent` (the top level when null) on top of the room it has,
    // so that a parent that fills up in play (a stack, a tray, the top level) allocates nothing
    // as they come. For objects made ahead, at load: each call takes memory.
    void reserveChildren(SceneObject* parent, std::size_t more);
    template <class T>
    T& instantiate(const T& component, Transform* parent = nullptr) {
        SceneObject& clone = instantiate(component.object(), parent);
        return *static_cast<T*>(counterpart(component, clone));
    }
    // Puts `replacement` (a blank component) in the place of `original`, on an object still being
    // assembled (not live; a loader giving a template's component a more specific type). The
    // replacement first takes the original's values, so its fields must begin with the original's
    // by name and kind, as those of a type derived from it do; handles in the hierarchy that held
    // the original hold the replacement, and others read it as absent. false, with nothing changed
    // and `error` set, when the object is live or the fields do not line up.
    bool replaceComponent(Component& original, std::shared_ptr<Component> replacement, std::string& error);

    // Destruction takes effect at the end of the frame's update work (or at once outside a
    // frame). Handles read as absent from then on.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void keepAcrossLoads(SceneObject& object);

    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return m_roots; }
    // By path from the root ("UI Root/Panel Start"); the first match in scene order.
    SceneObject* find(std::string_view path) const;
    // The first active object carrying a T, in scene order.
    template <class T>
    T* findObjectOfType() const {
        for (auto& r : m_roots)
            if (auto* t = r->getComponentInChildren<T>()) return t;
        return nullptr;
    }

    // --- Scenes -------------------------------------------------------------------------------
    void setSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* sceneSource() const { return m_sceneSource.get(); }
    // Destroys every object not kept across loads, then builds the named scene. Inside a frame
    // the change happens after the frame's pending destructions. An unknown name logs an error
    // and keeps the current scene.
    void loadScene(std::string name);
    // Completes at the end of the frame after the request; the completion is polled.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string name);
    const std::string& sceneName() const { return m_sceneName; }

    // --- Time and random ----------------------------------------------------------------------
    const Time& time() const { return m_time; }
    void setTimeScale(float scale);
    Random& random() { return m_random; }

    // --- Services and frame hooks -------------------------------------------------------------
    // One instance per type per world (input, store, physics, ...), made on first use: by
    // T::makeService(world) or T::makeService() where a type has one, else by its default
    // constructor.
    template <class T>
    T& service() {
        if (auto* s = findService<T>()) return *s;
        if constexpr (requires(World& w) { T::makeService(w); }) return setService(T::makeService(*this));
        else if constexpr (requires { T::makeService(); }) return setService(T::makeService());
        else return setService(std::make_unique<T>());
    }
    template <class T>
    T* findService() const {
        auto it = m_services.find(typeid(T));
        return it == m_services.end() ? nullptr : static_cast<Holder<T>*>(it->second.get())->value.get();
    }
    template <class T>
    T& setService(std::unique_ptr<T> s) {
        auto holder = std::make_unique<Holder<T>>();
        holder->value = std::move(s);
        T& ref = *holder->value;
        m_services[typeid(T)] = std::move(holder);
        return ref;
    }
    // The platform reports the application going to the background (true) or coming back;
    // every active behaviour hears it.
    void notifyApplicationPause(bool paused);
    void addFrameHooks(FrameHooks& hooks);
    void removeFrameHooks(FrameHooks& hooks);

    // --- The frame ----------------------------------------------------------------------------
    // One frame of `realDt` unscaled seconds, in the order written out in world.cpp.
    void frame(float realDt);
    bool inFrame() const { return m_inFrame; }
    std::size_t behaviourCount() const { return m_all.live(); }

    // --- Internal: used by components, objects and routines -------------------------------------
    void startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(Behaviour& owner);
    void beginWait(RoutineTask& task, co::coroutine_handle<> leaf, WaitRequest request);
    void attachComponent(SceneObject& object, std::shared_ptr<Component> component);
    void setActive(SceneObject& object, bool active);
    void setEnabled(Component& component, bool enabled);
    void reparent(SceneObject& object, SceneObject* parent);

private:
    // Behaviours in creation order, with holes where one left; walks run over the entries that
    // were there when the walk began, so behaviours added during a walk join from the next one.
    // Each entry keeps the behaviour's state beside its pointer, so a walk reads one flat array
    // and touches only the behaviours it calls.
    class BehaviourList {
    public:
        enum EntryFlag : std::uint8_t {
            kActive = 1,  // enabled and notified: the walks call it
            kStarted = 2, // its first-frame step is behind it
        };
        explicit BehaviourList(std::size_t index) : m_index(index) {}
        static std::uint8_t flagsOf(const Behaviour& b);
        void add(Behaviour& b, std::uint8_t flags);
        void remove(Behaviour& b);
        void setFlags(const Behaviour& b, std::uint8_t flags);
        // Room for one more behaviour that will come, or, with -1, that will not after all.
        void holdRoom(int change);
        std::size_t live() const { return m_live; }
        // fn(behaviour, flags) for each active entry.
        template <class Fn>
        void forEach(Fn&& fn);
        // Closes the holes once they are the majority, so walking stays cheap.
        void compact();

    private:
        static constexpr std::size_t kAbsent = ~std::size_t{0};
        std::size_t m_index; // which of a behaviour's slots is this list's
        std::vector<Behaviour*> m_items;
        std::vector<std::uint8_t> m_flags; // beside m_items; 0 for a hole
        std::size_t m_live = 0;
        std::size_t m_ahead = 0; // behaviours that room is held for
    };

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        std::unique_ptr<T> value;
    };

    // Destruction asked for by a lifecycle step that runs outside a frame (activating, building
    // a scene, adding a component, cloning) waits until the outermost such call returns, so no
    // caller is left holding a freed object. Calls that return the object they made (adding a
    // component, cloning) leave it to the end of the next frame, as inside a frame.
    class CallbackScope {
    public:
        enum class Flush { OnExit, WithNextFrame };
        explicit CallbackScope(World& w, Flush flush = Flush::OnExit) : m_world(w), m_flush(flush) {
            ++w.m_callbackDepth;
        }
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        World& m_world;
        Flush m_flush;
    };
    bool destroysAtOnce() const { return !m_inFrame && m_callbackDepth == 0; }

    Component* counterpart(const Component& original, SceneObject& clone) const;
    void refreshActivation(SceneObject& object, bool parentActive);
    void create(Component& c);
    void prepare(Component& c);
    // Every component of the tree not created yet runs onPrepare; objects made ahead (a pool's)
    // also get room in their names.
    void ready(SceneObject& object, bool madeAhead);
    // Room held (+1) or given up (-1) in each list the prepared behaviour will join.
    void holdRoom(Behaviour& b, int change);
    void enable(Component& c);
    void disable(Component& c);
    void registerBehaviour(Behaviour& b);
    // Puts a registered behaviour at the end of its lists, where one made now would be.
    void requeueBehaviour(Behaviour& b);
    void queueBehaviour(Behaviour& b);
    void ensureStarted(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    // Out of the lists, or its held room given up, as it goes.
    void forgetBehaviour(Behaviour& b);
    // Copies the behaviour's state into its entries in the lists.
    void syncListFlags(const Behaviour& b);
    void runFixedSteps();
    void resumeRoutines();
    void resume(RoutineTask& task);
    bool waitIsOver(const RoutineTask& task) const;
    void flushDestructions();
    void destroyNow(SceneObject& object);
    void tearDown(SceneObject& object);
    void applySceneLoad(const std::string& name);
    void applyPendingSceneLoads();
    std::vector<std::shared_ptr<SceneObject>>& siblingsOf(SceneObject& object);

    std::vector<std::shared_ptr<SceneObject>> m_roots;
    BehaviourList m_all{0};
    // Those with a per-frame, physics or after-frame step; the first two also hold the ones whose
    // first-frame step is still due.
    BehaviourList m_framers{1};
    BehaviourList m_physicsSteppers{2};
    BehaviourList m_afterFramers{3};
    int m_callbackDepth = 0;
    std::vector<std::unique_ptr<RoutineTask>> m_tasks;
    std::vector<std::unique_ptr<RoutineTask>> m_spareTasks; // ended, kept for reuse
    std::vector<Ref<SceneObject>> m_pendingObjects;
    std::vector<Ref<Component>> m_pendingComponents;
    std::vector<std::shared_ptr<SceneObject>> m_tearDownStack; // children waiting for tearDown

    std::unique_ptr<SceneSource> m_sceneSource;
    std::string m_sceneName;
    std::string m_pendingScene;
    std::vector<std::shared_ptr<SceneLoad>> m_asyncLoads;

    Time m_time;
    double m_fixedAccumulator = 0;
    bool m_inFixedStep = false;
    bool m_inFrame = false;
    Random m_random;

    std::map<std::type_index, std::unique_ptr<HolderBase>> m_services;
    std::vector<FrameHooks*> m_hooks;
    World* m_previousCurrent = nullptr;
};

} // namespace yb
