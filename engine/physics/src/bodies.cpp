// Building Bullet objects for bodies and colliders, and keeping them placed where the scene is.
#include "bullet_world.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <numeric>

namespace yb {
namespace detail {

Collider* colliderOf(const btCollisionObject* o, int part) {
    if (o->getUserIndex() == int(ObjectKind::Standalone)) return static_cast<Collider*>(o->getUserPointer());
    auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
    const BodyState* st = body ? body->physicsState() : nullptr;
    if (!st || st->parts.empty()) return nullptr;
    if (st->parts.size() == 1) return st->parts[0];
    return part >= 0 && part < int(st->parts.size()) ? st->parts[part] : nullptr;
}

Rigidbody* nearestBody(const Collider& c) {
    for (SceneObject* o = &c.object(); o; o = o->parent())
        if (auto* b = o->getComponent<Rigidbody>()) return b;
    return nullptr;
}

namespace {

struct Side {
    const Rigidbody* body = nullptr; // own body, or the body a trigger follows
    bool trigger = false;
    bool dynamic = false;
};

Side sideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == int(ObjectKind::Standalone)) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        return {c->attachedRigidbody(), c->isTrigger(), false};
    }
    auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
    return {b, false, !b->isKinematic()};
}

} // namespace

bool Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false; // the layer matrix
    const Side a = sideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Side b = sideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    return a.trigger || b.trigger || a.dynamic || b.dynamic;
}

} // namespace detail

using detail::toBt;
using detail::toGlm;

namespace {

// The collider's shape, with its centre offset folded in (a one-child compound if needed), made
// in `set` so that the list of parts keeps its memory.
void makeStandaloneShape(detail::ShapeSet& set, const Collider& c, const glm::vec3& scale) {
    set.root.reset(); // a compound goes before its parts
    set.parts.clear();
    auto shape = detail::makeShape(c, scale);
    const glm::vec3 offset = detail::shapeOffset(c, scale);
    if (!shape || offset == glm::vec3(0)) {
        set.root = std::move(shape);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(offset)), shape.get());
    set.parts.push_back(std::move(shape));
    set.root = std::move(compound);
}

// A kept standalone serves a collider whose shape it was made from; one without a shape is made
// again, so that what was wrong with the collider is said again.
bool fits(const detail::StandaloneCollider* st, const detail::ShapeKey& key) {
    return st && st->shape.root && st->key == key;
}

// The spare made from the same key, else, for a collider that has none of its own, the oldest.
std::unique_ptr<detail::StandaloneCollider> takeSpare(std::vector<std::unique_ptr<detail::StandaloneCollider>>& spares,
                                                      const detail::ShapeKey& key, bool anyWillDo) {
    auto it = std::find_if(spares.begin(), spares.end(), [&](auto& s) { return fits(s.get(), key); });
    if (it == spares.end() && anyWillDo) it = spares.begin();
    if (it == spares.end()) return nullptr;
    auto st = std::move(*it);
    spares.erase(it);
    return st;
}

// A parked standalone its collider lets go of joins the spares, for a collider of its shape.
void toSpares(std::vector<std::unique_ptr<detail::StandaloneCollider>>& spares,
              std::unique_ptr<detail::StandaloneCollider>& st) {
    if (!st || !st->shape.root || st->key.hull) return; // a hull's key names its collider
    if (spares.size() >= detail::PhysicsWorld::kMostSpares) spares.erase(spares.begin());
    if (st->object) st->object->setUserPointer(nullptr); // nobody's until a collider takes it
    spares.push_back(std::move(st));
}

} // namespace

void Physics::addToWorld(btCollisionObject& o, int layer, bool body) {
    const int group = static_cast<int>(layerBit(layer));
    const int mask = layerBit(layer) ? static_cast<int>(m_layerMatrix[layer]) : 0;
    if (body) m_impl->world.addRigidBody(btRigidBody::upcast(&o), group, mask);
    else m_impl->world.addCollisionObject(&o, group, mask);
}

void Physics::resolve() {
    if (!m_impl->structureDirty) return;
    m_impl->structureDirty = false;
    for (Collider* c : m_impl->colliders) {
        Rigidbody* want = detail::nearestBody(*c);
        if (want && want->m_physics != this) want = nullptr; // a body not in the simulation
        const bool standalone = c->m_isTrigger || !want;
        if (want == c->m_body && !c->m_dirty && standalone == (liveStandalone(*c) != nullptr)) continue;
        if (c->m_body && !liveStandalone(*c)) dropBody(*c->m_body);
        parkStandalone(*c);
        c->m_body = want;
        c->m_dirty = false;
        if (standalone) buildStandalone(*c);
        else dropBody(*want);
    }
    for (Rigidbody* b : m_impl->bodies)
        if (!b->m_state) buildBody(*b);
    m_impl->structureDirty = false;
}

void Physics::buildBody(Rigidbody& b) {
    auto st = b.m_readied ? std::move(b.m_readied) : takeSpareBody();
    const Transform& t = b.transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    const glm::quat invRot = glm::inverse(rot);

    auto& frames = m_impl->frames;
    frames.clear();
    for (Collider* c : m_impl->colliders) {
        if (c->m_body != &b || c->m_isTrigger) continue;
        const Transform& ct = c->transform();
        const glm::vec3 scale = ct.lossyScale();
        auto shape = detail::makeShape(*c, scale);
        if (!shape) continue;
        c->m_part = static_cast<int>(st->parts.size());
        st->parts.push_back(c);
        frames.push_back(toBt(invRot * (ct.position() - pos), invRot * ct.rotation()) *
                         btTransform(btQuaternion::getIdentity(), toBt(detail::shapeOffset(*c, scale))));
        st->shape.parts.push_back(std::move(shape));
    }

    const float mass = b.m_isKinematic ? 0.f : b.m_mass;
    const bool single = frames.size() == 1 && frames[0] == btTransform::getIdentity();
    if (st->parts.empty()) {
        st->shape.root = std::make_unique<btEmptyShape>();
        st->inertiaPerKg = btVector3(0.1f, 0.1f, 0.1f);
    } else if (single) {
        st->shape.root = std::move(st->shape.parts[0]);
        st->shape.parts.clear();
        st->shape.root->calculateLocalInertia(1.f, st->inertiaPerKg);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(frames.size()));
        auto& masses = m_impl->masses;
        masses.clear();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            compound->addChildShape(frames[i], st->shape.parts[i].get());
            masses.push_back(detail::shapeVolume(*st->shape.parts[i]));
        }
        const btScalar total = std::accumulate(masses.begin(), masses.end(), btScalar(0));
        for (btScalar& m : masses) m = total > 0 ? m / total : btScalar(1) / masses.size();
        compound->calculatePrincipalAxisTransform(masses.data(), st->principal, st->inertiaPerKg);
        st->principalInverse = st->principal.inverse();
        for (std::size_t i = 0; i < frames.size(); ++i)
            compound->updateChildTransform(static_cast<int>(i), st->principalInverse * frames[i], false);
        compound->recalculateLocalAabb();
        st->shape.root = std::move(compound);
    }

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, st->shape.root.get(),
                                                  mass > 0 ? st->inertiaPerKg * mass : btVector3(0, 0, 0));
    info.m_startWorldTransform = toBt(pos, rot) * st->principal;
    st->body = std::make_unique<btRigidBody>(info);
    st->body->setUserPointer(&b);
    st->body->setUserIndex(int(detail::ObjectKind::Body));
    st->body->setUserIndex2(st->parts.size() == 1 ? int(st->parts[0]->m_id) : 0);
    if (b.m_isKinematic) {
        st->body->setCollisionFlags(st->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        st->body->setActivationState(DISABLE_DEACTIVATION);
    }
    st->placed = {pos, rot, t.lossyScale(), b.object().layer(), Transform::stampNow()};
    btRigidBody& body = *st->body;
    b.m_state = std::move(st);
    addToWorld(body, b.object().layer(), true);
    b.refresh();
    b.setVelocity(b.m_velocity);
    b.setAngularVelocity(b.m_angularVelocity);
    b.applyWaitingPushes();
}

void Physics::dropBody(Rigidbody& b) {
    if (!b.m_state) return;
    if (!b.m_isKinematic) {
        b.m_velocity = toGlm(b.m_state->body->getLinearVelocity());
        b.m_angularVelocity = toGlm(b.m_state->body->getAngularVelocity());
    }
    m_impl->world.removeRigidBody(b.m_state->body.get());
    for (Collider* c : b.m_state->parts) c->m_part = -1;
    detail::BodyState& st = *b.m_state;
    st.body.reset(); // before the shapes it uses
    st.shape.root.reset();
    st.shape.parts.clear();
    auto& spares = m_impl->spareBodies;
    if (spares.size() < detail::PhysicsWorld::kMostSpares) spares.push_back(std::move(b.m_state));
    b.m_state.reset();
    m_impl->structureDirty = true;
}

// A body's state as new, in the memory a dropped body left.
std::unique_ptr<detail::BodyState> Physics::takeSpareBody() {
    auto& spares = m_impl->spareBodies;
    if (spares.empty()) return std::make_unique<detail::BodyState>();
    auto st = std::move(spares.back());
    spares.pop_back();
    auto parts = std::move(st->parts);
    auto shapeParts = std::move(st->shape.parts);
    *st = detail::BodyState{};
    parts.clear();
    shapeParts.clear();
    st->parts = std::move(parts);
    st->shape.parts = std::move(shapeParts);
    return st;
}

void Physics::buildStandalone(Collider& c) {
    const Transform& t = c.transform();
    const detail::ShapeKey key = detail::shapeKey(c, c.m_shapeVersion, t.lossyScale());
    auto& st = c.m_standalone;
    if (!st && c.m_readied) {
        st = std::move(c.m_readied); // a first build, in the state readied for it: spares stay for others
    } else if (!fits(st.get(), key)) {
        if (auto spare = takeSpare(m_impl->spares, key, !st)) {
            toSpares(m_impl->spares, st); // what it had serves the next collider of that shape
            st = std::move(spare);
        }
    }
    if (!st) st = std::make_unique<detail::StandaloneCollider>();
    if (!fits(st.get(), key)) {
        makeStandaloneShape(st->shape, c, t.lossyScale());
        st->key = key;
    }
    st->live = true;
    st->placed = {t.position(), t.rotation(), t.lossyScale(), c.object().layer(), Transform::stampNow()};
    if (!st->shape.root) {
        st->object.reset();
        return;
    }
    if (!st->object) st->object = std::make_unique<btCollisionObject>();
    st->object->setCollisionShape(st->shape.root.get());
    st->object->setWorldTransform(toBt(st->placed.position, st->placed.rotation));
    st->object->setUserPointer(&c);
    st->object->setUserIndex(int(detail::ObjectKind::Standalone));
    st->object->setUserIndex2(int(c.m_id));
    // Standalones never join a body's island. They sleep unless code moves them: a pair they
    // are in stays as it was until a moving side looks again, and a field of hundreds of resting
    // triggers costs the step nothing.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.m_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    st->object->setCollisionFlags(flags);
    addToWorld(*st->object, c.object().layer(), false);
    wake(*st); // a new one looks at what it lies in once
}

void Physics::parkStandalone(Collider& c) {
    detail::StandaloneCollider* st = liveStandalone(c);
    if (!st) return;
    if (st->object) m_impl->world.removeCollisionObject(st->object.get());
    st->live = false;
}

detail::StandaloneCollider* Physics::liveStandalone(const Collider& c) {
    return c.m_standalone && c.m_standalone->live ? c.m_standalone.get() : nullptr;
}

void Physics::releaseStandalone(Collider& c) {
    parkStandalone(c);
    toSpares(m_impl->spares, c.m_standalone);
}

void Physics::placeBodies() {
    for (Rigidbody* b : m_impl->bodies) {
        detail::BodyState* st = b->m_state.get();
        if (!st) continue;
        Transform& t = b->transform();
        // Neither moved by code nor touched since the last step: Bullet already holds its pose.
        if (!b->m_movePosition && !b->m_moveRotation && !t.changedSince(st->placed.stamp) &&
            b->object().layer() == st->placed.layer) {
            st->linearBeforeStep = st->body->getLinearVelocity();
            st->angularBeforeStep = st->body->getAngularVelocity();
            continue;
        }
        if (t.lossyScale() != st->placed.scale) { // the shapes follow the object's scale
            // A rebuild in place gives no collider another owner: nothing else to resolve.
            const bool dirty = m_impl->structureDirty;
            dropBody(*b);
            buildBody(*b);
            m_impl->structureDirty = dirty;
            st = b->m_state.get();
        }
        btRigidBody& body = *st->body;
        if (const int layer = b->object().layer(); layer != st->placed.layer) {
            m_impl->world.removeRigidBody(&body);
            addToWorld(body, layer, true);
            b->refresh();
            st->placed.layer = layer;
        }
        const bool moved = b->m_movePosition || b->m_moveRotation;
        if (b->m_movePosition) t.setPosition(*std::exchange(b->m_movePosition, std::nullopt));
        if (b->m_moveRotation) t.setRotation(*std::exchange(b->m_moveRotation, std::nullopt));
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        if (b->m_isKinematic) {
            // The interpolation pose still holds the last step's: Bullet derives the velocity
            // that pushes dynamic bodies from the difference.
            body.setWorldTransform(toBt(pos, rot) * st->principal);
        } else if (moved || pos != st->placed.position || rot != st->placed.rotation) {
            const btTransform w = toBt(pos, rot) * st->principal;
            body.setWorldTransform(w);
            body.setInterpolationWorldTransform(w);
            body.activate(true);
        }
        st->placed.position = pos;
        st->placed.rotation = rot;
        st->placed.stamp = Transform::stampNow();
        st->linearBeforeStep = body.getLinearVelocity();
        st->angularBeforeStep = body.getAngularVelocity();
    }
}

void Physics::placeStandalones() {
    for (Collider* c : m_impl->colliders) {
        detail::StandaloneCollider* st = liveStandalone(*c);
        if (!st) continue;
        const Transform& t = c->transform();
        if (st->object) {
            if (const int layer = c->object().layer(); layer != st->placed.layer) {
                m_impl->world.removeCollisionObject(st->object.get());
                addToWorld(*st->object, layer, false);
                st->placed.layer = layer;
            }
        }
        if (!t.changedSince(st->placed.stamp)) {
            if (st->awake && st->wokeForStep < m_impl->steps) { // it has had its step
                st->object->setActivationState(ISLAND_SLEEPING);
                st->awake = false;
            }
            continue;
        }
        st->placed.stamp = Transform::stampNow();
        if (t.lossyScale() != st->placed.scale) {
            parkStandalone(*c);
            buildStandalone(*c);
            continue;
        }
        if (!st->object) continue;
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        if (pos == st->placed.position && rot == st->placed.rotation) continue;
        st->object->setWorldTransform(toBt(pos, rot));
        st->placed.position = pos;
        st->placed.rotation = rot;
        wake(*st);
    }
}

// Awake for the next step; sleeping objects keep their bounds, so they are brought up to date here.
void Physics::wake(detail::StandaloneCollider& st) {
    st.object->setActivationState(ACTIVE_TAG);
    st.awake = true;
    st.wokeForStep = m_impl->steps;
    m_impl->markAwakeThrough(*st.object, m_impl->steps + 1);
    m_impl->world.updateSingleAabb(st.object.get());
}

void Physics::readBodies() {
    for (Rigidbody* b : m_impl->bodies) {
        detail::BodyState* st = b->m_state.get();
        if (!st || !st->body->isActive()) continue;
        m_impl->markAwakeThrough(*st->body, m_impl->steps);
        if (b->m_isKinematic) continue;
        const btTransform w = st->body->getWorldTransform() * st->principalInverse;
        Transform& t = b->transform();
        t.setPosition(toGlm(w.getOrigin()));
        t.setRotation(toGlm(w.getRotation()));
        // Read back: a child's local conversion may round, and only code moves may teleport.
        st->placed.position = t.position();
        st->placed.rotation = t.rotation();
        st->placed.stamp = Transform::stampNow(); // the step's own move is no news to the next
    }
}

} // namespace yb
