/*
 * Reuses clones of one original by keeping spare ones under an inactive parking object. Giving
 * moves a clone there; taking restores the last parked one and moves it out, or makes a new clone
 * when none is usable. References to clones and to the parking object may go empty, so they are
 * checked at use.
 */
#include "engine/core/pool.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace yb {

Pool::Pool(World& world, const SceneObject& original) : m_world(world), m_original(original) {}

SceneObject& Pool::parking() {
    if (SceneObject* p = m_parking.get()) return *p;
    SceneObject& p = m_world.createObject("Pool " + m_original.name());
    p.setActive(false);
    m_parking = &p;
    return p;
}

void Pool::give(SceneObject& clone) {
    if (clone.isDestroyed() || clone.isBeingDestroyed()) return;
    // Listing a clone twice would let two later takes hand out the same object.
    if (clone.parent() == &parking()) return; // already parked
    clone.transform().setParent(&parking().transform(), false);
    m_parked.emplace_back(&clone);
}

SceneObject& Pool::take(Transform* parent) {
    while (!m_parked.empty()) {
        SceneObject* clone = m_parked.back().get();
        m_parked.pop_back();
        if (!clone) continue; // gone with a scene load
        if (!m_world.restoreClone(m_original, *clone)) {
            m_world.destroy(*clone);
            continue;
        }
        // The parking root sits at the origin, so a clone's local placement there is its world one.
        if (!parent) {
            clone->transform().setPosition(m_original.transform().position());
            clone->transform().setRotation(m_original.transform().rotation());
        }
        clone->transform().setParent(parent, false);
        return *clone;
    }
    SceneObject& clone = m_world.instantiate(m_original, parent);
    m_world.prepare(clone); // readied as the ones made ahead are, for its next turns
    return clone;
}

void Pool::prepare(std::size_t count, Transform* parent) {
    // Room is reserved under the parent the clones are meant for later, not under the parking
    // object where they wait.
    m_world.reserveChildren(parent ? &parent->object() : nullptr, count);
    m_parked.reserve(m_parked.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        SceneObject& clone = m_world.instantiate(m_original, &parking().transform());
        m_world.prepare(clone);
        m_parked.emplace_back(&clone);
    }
}

std::size_t Pool::parkedCount() const {
    std::size_t n = 0;
    // Emptied references stay in the list until a take pops them, so its size alone could be too
    // high.
    for (auto& ref : m_parked)
        if (ref) ++n;
    return n;
}

} // namespace yb
