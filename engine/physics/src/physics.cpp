#include "bullet_world.h"

#include "engine/core/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {

// Room, taken once, for what the busiest games hold at a time (measured over their scripted
// rounds: 49 colliders, 29 bodies, 28 touching pairs, 14 pairs beginning in one step, 26 ends
// waiting, 4 parts to a body), so that play grows none of these lists; past it they grow as
// vectors do. A swapped pair of lists takes the same room, so neither loses it to the swap.
detail::PhysicsWorld::PhysicsWorld() {
    constexpr std::size_t kObjects = 64, kPairs = 64, kChanges = 32, kParts = 16;
    bodies.reserve(kObjects);
    colliders.reserve(kObjects);
    current.reserve(kPairs);
    scratch.reserve(kPairs);
    began.reserve(kChanges);
    ended.reserve(kChanges);
    begins.reserve(kChanges);
    held.reserve(2 * (kChanges + kChanges)); // both colliders of every pair that began or ended
    pendingEnds.reserve(kChanges);
    delivering.reserve(kChanges);
    frames.reserve(kParts);
    masses.reserve(kParts);
    spares.reserve(kMostSpares);
    spareBodies.reserve(kMostSpares);
}

Physics::Physics() : m_impl(std::make_unique<detail::PhysicsWorld>()) {
    resetLayerMatrix();
    m_impl->world.setGravity({0, -9.81f, 0});
    m_impl->world.getPairCache()->setOverlapFilterCallback(&m_impl->filter);
    // Only what moves needs new bounds each step; standalones moved in code update their own.
    m_impl->world.setForceUpdateAllAabbs(false);
}

Physics::~Physics() {
    // Normally every component left before the world's services go; free any that did not.
    for (Collider* c : std::vector(m_impl->colliders)) remove(*c);
    for (Rigidbody* b : std::vector(m_impl->bodies)) remove(*b);
    m_impl->pendingEnds.clear();
    if (m_world) m_world->removeFrameHooks(*this);
}

Physics& Physics::of(World& world) {
    Physics& p = world.service<Physics>();
    if (!p.m_world) p.attach(world);
    return p;
}

void Physics::attach(World& world) {
    m_world = &world;
    world.addFrameHooks(*this);
}

glm::vec3 Physics::gravity() const { return detail::toGlm(m_impl->world.getGravity()); }

void Physics::setGravity(const glm::vec3& g) {
    m_impl->world.setGravity(detail::toBt(g)); // bodies without gravity keep their own zero
}

void Physics::setLayersCollide(int a, int b, bool collide) {
    if (!layerBit(a) || !layerBit(b)) {
        logError(fmt::format("layers {} and {}: layers run from 0 to {}", a, b, kLayerCount - 1));
        return;
    }
    auto set = [&](int x, int y) {
        m_layerMatrix[x] = collide ? m_layerMatrix[x] | layerBit(y) : m_layerMatrix[x] & ~layerBit(y);
    };
    set(a, b);
    set(b, a);
    refilterAll();
}

void Physics::refilterAll() {
    // Existing broadphase pairs were filtered by the old matrix: put everything in again.
    for (Rigidbody* body : m_impl->bodies) markDirty(*body);
    for (Collider* c : m_impl->colliders)
        if (liveStandalone(*c)) markDirty(*c);
}

bool Physics::layersCollide(int a, int b) const {
    return layerBit(a) && layerBit(b) && (m_layerMatrix[a] & layerBit(b));
}

void Physics::resetLayerMatrix() {
    m_layerMatrix.fill(kAllLayers);
    refilterAll();
}

void Physics::add(Collider& c) {
    c.m_physics = this;
    if (!c.m_id) c.m_id = m_impl->nextId++;
    m_impl->colliders.push_back(&c);
    markDirty(c);
}

void Physics::remove(Collider& c) {
    endPairsOf(c);
    if (c.m_body && !c.m_isTrigger) dropBody(*c.m_body);
    releaseStandalone(c);
    std::erase(m_impl->colliders, &c);
    c.m_body = nullptr;
    c.m_part = -1;
    c.m_physics = nullptr;
    m_impl->structureDirty = true;
}

void Physics::add(Rigidbody& b) {
    b.m_physics = this;
    m_impl->bodies.push_back(&b);
    m_impl->structureDirty = true; // colliders below it may now belong to it
}

void Physics::remove(Rigidbody& b) {
    dropBody(b);
    std::erase(m_impl->bodies, &b);
    for (Collider* c : m_impl->colliders)
        if (c->m_body == &b) markDirty(*c);
    b.m_physics = nullptr;
    m_impl->structureDirty = true;
}

void Physics::markDirty(Collider& c) {
    c.m_dirty = true;
    m_impl->structureDirty = true;
}

void Physics::markDirty(Rigidbody& b) {
    dropBody(b);
    m_impl->structureDirty = true;
}

std::size_t Physics::bodyCount() const {
    return std::count_if(m_impl->bodies.begin(), m_impl->bodies.end(), [](Rigidbody* b) { return b->m_state != nullptr; });
}

std::size_t Physics::collisionObjectCount() const {
    return static_cast<std::size_t>(m_impl->world.getNumCollisionObjects());
}

void Physics::syncTransforms() {
    resolve();
    placeBodies();
    placeStandalones();
    m_impl->world.updateAabbs();
}

void Physics::physicsSimulate(World&, float dt) {
    resolve();
    placeBodies();
    placeStandalones();
    m_impl->world.stepSimulation(dt, 0);
    ++m_impl->steps;
    readBodies();
}

void Physics::physicsNotify(World&) {
    deliverPendingEnds();
    scanPairs();
}

} // namespace yb
