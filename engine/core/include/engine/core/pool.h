#pragma once
// Clones of one original kept for reuse, so a game that spawns the same thing again and again
// stops allocating once the pool holds what play needs.
//
// give() takes a clone out of play: it is deactivated (its behaviours hear onDisable, its
// sequences stop) and parked under an inactive root of the scene, where scene walks of active
// objects never meet it. take() brings back a parked clone made like new by
// World::restoreClone, then puts it under `parent` (or at the top level, at the original's world
// placement) and activates it, as instantiate() would; with nothing parked it clones anew and
// readies the clone (World::prepare) as prepare() does.
// A reused clone runs onEnable, not onCreate or onStart again: a behaviour that keeps state
// outside its fields sets it up in onEnable. A scene load destroys the parked clones with the
// scene; the pool then clones anew.
#include "engine/core/object.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace yb {

class Transform;
class World;

class Pool {
public:
    Pool(World& world, const SceneObject& original);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    SceneObject& take(Transform* parent = nullptr);
    // Parks `count` more clones made now, so play need not clone. They sit inactive and have run
    // nothing but onPrepare (World::prepare): each runs its creation steps when it is first
    // taken, as a new clone would when made. Where take() will put them, under `parent` or at
    // the top level, room for them is taken too.
    void prepare(std::size_t count, Transform* parent = nullptr);
    // Any object may be given back: one that no longer has the original's shape is destroyed
    // when its turn comes. The original must outlive the pool.
    void give(SceneObject& clone);
    std::size_t parkedCount() const;

private:
    SceneObject& parking();

    World& m_world;
    const SceneObject& m_original;
    Ref<SceneObject> m_parking;
    std::vector<Ref<SceneObject>> m_parked;
};

} // namespace yb
