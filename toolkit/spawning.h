#pragma once
// Objects that appear and disappear with a show (a particle effect and UI tweens), the command
// that keeps one live instance of a template, and cloning helpers.
//
// Sections: GameObjectExtensions · Spawnable · Spawner · SpawnObject · Instantiator.
#include "engine/core/log.h"
#include "engine/core/pool.h"
#include "engine/particles/particle_system.h"
#include "engine/audio/clip.h"
#include "engine/ui/tween.h"
#include "toolkit/commands.h"

#include <concepts>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yb {

// --- GameObjectExtensions --------------------------------------------------------------------

struct GameObjectExtensions {
    // Clones `_prefab` (a scene object or a component) named `_strName`, placed at `_v3Pos`
    // (world origin if none) with `_quat` (no rotation if none), then put under `_transParent`
    // keeping that world placement (top level if none). The clone's creation steps have run
    // before it is placed. Returns the clone (owned by the world), nullptr for no template.
    // `_go` is the asking behaviour; it plays no part.
    template <class T>
    static T* instantiate(const Component* _go, const T* _prefab, Transform* _transParent,
                          std::string _strName, std::optional<glm::vec3> _v3Pos = {},
                          std::optional<glm::quat> _quat = {});
    // The same, named after the template with "(Clone)" appended.
    template <class T>
    static T* instantiate(const Component* _go, const T* _prefab, Transform* _transParent,
                          std::optional<glm::vec3> _v3Pos = {}, std::optional<glm::quat> _quat = {}) {
        if (!_prefab) return nullptr;
        return instantiate(_go, _prefab, _transParent, objectOf(*_prefab).name() + "(Clone)", _v3Pos, _quat);
    }

    // The same from `_pool`: a parked clone made like new when there is one (see
    // engine/core/pool.h), else a new clone; the creation or enable steps run before it is placed.
    static SceneObject& take(Pool& _pool, Transform* _transParent, std::string_view _strName,
                             std::optional<glm::vec3> _v3Pos = {}, std::optional<glm::quat> _quat = {});
    // The same, named after the pool's original with "(Clone)" appended, as instantiate names it.
    static SceneObject& take(Pool& _pool, Transform* _transParent, glm::vec3 _v3Pos, glm::quat _quat);

    // The T on a template's root object; nullptr for no template, an empty one or one without a T.
    template <class T>
    static T* rootComponent(const Res<Template>& _tpl) {
        return _tpl && _tpl->root ? _tpl->root->getComponent<T>() : nullptr;
    }

    // Writes an error line, naming `_owner` and its field `_strField`, when `_arTemplates` is
    // empty, and one for each template without a T on its root: the owner can never use it.
    template <class T>
    static void reportTemplatesWithout(const Component& _owner, std::string_view _strField,
                                       const std::vector<Res<Template>>& _arTemplates) {
        const std::string owner = fmt::format("{}: {}: {}", _owner.object().path(), _owner.typeName(), _strField);
        if (_arTemplates.empty()) logError(owner + " is empty");
        for (std::size_t i = 0; i < _arTemplates.size(); ++i)
            if (!rootComponent<T>(_arTemplates[i])) logError(fmt::format("{}[{}] has no {}", owner, i, T::kTypeName));
    }

private:
    static SceneObject& objectOf(SceneObject& _o) { return _o; }
    static SceneObject& objectOf(const Component& _c) { return _c.object(); }
    static const SceneObject& objectOf(const SceneObject& _o) { return _o; }
    static void place(SceneObject& _clone, Transform* _transParent, std::string_view _strName,
                      std::optional<glm::vec3> _v3Pos, std::optional<glm::quat> _quat);
};

template <class T>
T* GameObjectExtensions::instantiate(const Component*, const T* _prefab, Transform* _transParent,
                                     std::string _strName, std::optional<glm::vec3> _v3Pos,
                                     std::optional<glm::quat> _quat) {
    if (!_prefab) return nullptr;
    World& world = objectOf(*_prefab).world();
    T* clone = &world.instantiate(*_prefab);
    place(objectOf(*clone), _transParent, _strName, _v3Pos, _quat);
    return clone;
}

// --- Spawnable -------------------------------------------------------------------------------

// Shows and hides a target object with a show, and reports the end of each transition through
// callbacks. A transition started during another replaces it; callbacks registered for the
// abandoned one run at the end of the new one.
class Spawnable : public TLBehaviour {
    YB_COMPONENT(Spawnable)
public:
    using SpawnCallback = std::function<void()>;

    // Pending for the end of the current transition, in registration order.
    std::vector<SpawnCallback> m_spawnCallback;
    Ref<SceneObject> m_goTarget;            // the creation step fills an empty one with its own object
    std::vector<Ref<Tween>> m_arTweens;        // appearance
    std::vector<Ref<Tween>> m_arTweensDespawn; // disappearance; empty: appearance played backwards
    Ref<ParticleSystem> m_particleSystemSpawn;
    Ref<ParticleSystem> m_particleSystemDespawn;
    Res<AudioClip> m_audioClipSpawn;   // held for subclasses and scenes; not played here
    Res<AudioClip> m_audioClipDespawn;
    float m_fDelay = 0;         // seconds an appearance lasts; raised to its longest tween at creation
    float m_fDelayDespawn = 0;  // seconds a disappearance lasts; computed at creation
    bool m_bDestroyAfterDespawn = false; // at the end of a disappearance: destroy, else deactivate
    // The pool a clone came from: what would destroy it gives it back there while the pool lasts.
    std::weak_ptr<Pool> m_pool;

    void visit(FieldVisitor& v) override;
    // Derives the two lengths from the tweens. Leaves m_transThis empty: nothing reads it here.
    void onCreate() override;

    // What the scene editor would set on a new spawnable: the target is its own object.
    virtual void editorDefaults();
    // Registers _callback, then appears.
    virtual void spawn(SpawnCallback _callback);
    // Disappears with the current destroy flag.
    virtual void despawn(SpawnCallback _callback);
    // Sets the destroy flag, registers _callback, then disappears.
    virtual void despawn(bool _bDestroy, SpawnCallback _callback);
    // The end of a disappearance: destroys or deactivates the target. Subclasses extend it.
    virtual void despawnCallback();
    // Gives _o back to m_pool, or destroys it when there is no pool (left).
    void remove(SceneObject& _o);

    // The transition: ignored when the target's own flag already is _bState (or there is no
    // target); otherwise stops the running transition, starts the show and the delayed end.
    // (Not an overload of spawn: a braced or captureless argument would pick the wrong one.)
    void spawnTransition(bool _bState);
    // Starts only the delayed end for _bState: no show, no check of the target.
    void spawnDelayCallback(bool _bState);
    // Waits the transition's length in unscaled real time (so it ends while the game is frozen),
    // runs the pending callbacks, and for a disappearance calls despawnCallback. With a length of
    // 0 all of that happens within the call that starts it.
    Routine delayFinish(bool _bState);

    // Clones the template at top level at a world position and rotation (origin, no rotation),
    // registers _callback on the clone and starts the clone's delayed end for an appearance. No
    // show is started: the clone's tweens do what they do on activation. A clone that arrives
    // inactive (from an inactive template) keeps the callback pending for its next transition.
    template <std::derived_from<Spawnable> T>
    static T* spawnInstance(const T* _prefab, SpawnCallback _callback) {
        return spawnInstance(_prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), std::move(_callback));
    }
    template <std::derived_from<Spawnable> T>
    static T* spawnInstance(const T* _prefab, glm::vec3 _v3Position, glm::quat _quatRot, SpawnCallback _callback) {
        T* clone = GameObjectExtensions::instantiate<T>(nullptr, _prefab, nullptr, _v3Position, _quatRot);
        if (clone) clone->startClone(std::move(_callback));
        return clone;
    }
    // The same from a pool of the template: a parked clone made like new when there is one. The
    // clone remembers the pool, so that a destroying disappearance gives it back.
    template <std::derived_from<Spawnable> T>
    static T* spawnInstance(const std::shared_ptr<Pool>& _pool, glm::vec3 _v3Position, glm::quat _quatRot,
                            SpawnCallback _callback) {
        T* clone = GameObjectExtensions::take(*_pool, nullptr, _v3Position, _quatRot).template getComponent<T>();
        if (!clone) return nullptr;
        clone->m_pool = _pool;
        clone->renew();
        clone->startClone(std::move(_callback));
        return clone;
    }

private:
    // What the creation step sets up beyond the fields: the target and the lengths.
    void setUp();
    // A taken clone as a new one: a reused one was set up long ago and may still hold the
    // callbacks of a transition that play cut short.
    void renew();
    void startClone(SpawnCallback _callback);
    void addCallback(SpawnCallback _callback);
    void runCallbacks();
};

// --- Spawner ---------------------------------------------------------------------------------

// Keeps one live instance of a template command; triggering fires it, forgets it and clones
// the next one after a pause in scaled game time. Triggers during the pause are ignored.
class Spawner : public TLCommand {
    YB_COMPONENT(Spawner)
public:
    float m_fRespawnDelay = 5; // seconds of scaled game time
    Ref<TLCommand> m_cmdPrefab;
    Ref<TLCommand> m_cmdInstance; // absent during the pause
    bool m_bCanTrigger = false;   // held for the scene data

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    using TLCommand::trigger;
    void trigger() override;
    Routine respawn();

private:
    void cloneInstance();
};

// --- SpawnObject -----------------------------------------------------------------------------

// Replays one appearance tween on request.
class SpawnObject : public TLBehaviour {
    YB_COMPONENT(SpawnObject)
public:
    Ref<Tween> m_tweenSpawn;

    void visit(FieldVisitor& v) override;
    // Resets the tween to its beginning and plays it forwards.
    void spawnEffect();
};

// --- Instantiator ----------------------------------------------------------------------------

// Clones a template under itself, at its own world placement, at creation.
class Instantiator : public TLBehaviour {
    YB_COMPONENT(Instantiator)
public:
    Ref<SceneObject> m_goPrefab;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
};

} // namespace yb
