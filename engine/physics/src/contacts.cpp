// Contact and trigger notifications: which collider pairs touch after a step, compared with
// the step before.
#include "bullet_world.h"

#include "engine/core/object.h"

#include <algorithm>

namespace yb {
namespace {

// Solid contacts count a little before the surfaces meet (Bullet keeps contacts slightly apart).
constexpr float kTouchSlop = 0.005f;
// A contact reads the points of one manifold.
static_assert(ContactPoints::kMost >= MANIFOLD_CACHE_SIZE);

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return std::uint64_t(a) << 32 | b; }

// The colliders of a pair found by id, from the point that found it, in id order.
void nameColliders(detail::Pair& p) {
    const btManifoldPoint& mp = p.manifold->getContactPoint(p.point);
    p.a = detail::colliderOf(p.manifold->getBody0(), mp.m_index0);
    p.b = detail::colliderOf(p.manifold->getBody1(), mp.m_index1);
    if (p.a->physicsId() > p.b->physicsId()) std::swap(p.a, p.b);
    p.trigger = p.trigger || p.a->isTrigger() || p.b->isTrigger();
}

std::shared_ptr<Collider> keep(Collider* c) { return std::static_pointer_cast<Collider>(c->shared_from_this()); }

// The collider's object and its root, until the leave has been delivered: an object destroyed
// with its root lives on only through the root, and a child destroyed on its own is freed as soon
// as its parent lets it go.
std::array<std::shared_ptr<Referencable>, 2> keepObject(Collider& c) {
    SceneObject* o = &c.object();
    SceneObject* root = o;
    while (root->parent()) root = root->parent();
    return {o->shared_from_this(), root->shared_from_this()};
}

template <class Fn>
void toBehaviours(Collider& receiver, Fn&& fn) {
    if (!receiver.object().isDestroyed()) detail::toBehaviours(receiver.object(), fn);
}

// Before the step: by now the solver has already stopped what collided.
glm::vec3 velocityAt(const Collider& c, const glm::vec3& point) {
    const Rigidbody* b = c.attachedRigidbody();
    const detail::BodyState* st = b ? b->physicsState() : nullptr;
    if (!st) return glm::vec3(0);
    const btVector3 arm = detail::toBt(point) - st->body->getCenterOfMassPosition();
    return detail::toGlm(st->linearBeforeStep + st->angularBeforeStep.cross(arm));
}

// The contact as `self` sees it; the manifold's normal points from its second object to its first.
Contact contactFor(const detail::Pair& p, bool selfIsA) {
    Contact c;
    c.thisCollider = selfIsA ? p.a : p.b;
    c.collider = selfIsA ? p.b : p.a;
    c.rigidbody = c.collider->attachedRigidbody();
    if (!p.manifold) return c;
    for (int i = 0; i < p.manifold->getNumContacts(); ++i) {
        const btManifoldPoint& mp = p.manifold->getContactPoint(i);
        const Collider* c0 = detail::colliderOf(p.manifold->getBody0(), mp.m_index0);
        const Collider* c1 = detail::colliderOf(p.manifold->getBody1(), mp.m_index1);
        if (!((c0 == p.a && c1 == p.b) || (c0 == p.b && c1 == p.a))) continue;
        const bool selfIsFirst = c0 == c.thisCollider;
        glm::vec3 n = detail::toGlm(mp.m_normalWorldOnB);
        c.points.push_back({detail::toGlm((mp.m_positionWorldOnA + mp.m_positionWorldOnB) * 0.5f),
                            selfIsFirst ? n : -n, mp.getDistance()});
    }
    if (!c.points.empty()) {
        const glm::vec3 at = c.points.front().point;
        c.relativeVelocity = velocityAt(*c.collider, at) - velocityAt(*c.thisCollider, at);
    }
    return c;
}

void deliverBegin(const detail::Begin& e) {
    Collider& a = *e.pair.a;
    Collider& b = *e.pair.b;
    if (e.pair.trigger) {
        toBehaviours(a, [&](Behaviour& x) { x.onTriggerEnter(b); });
        toBehaviours(b, [&](Behaviour& x) { x.onTriggerEnter(a); });
        return;
    }
    toBehaviours(a, [&](Behaviour& x) { x.onContactBegin(e.forA); });
    toBehaviours(b, [&](Behaviour& x) { x.onContactBegin(e.forB); });
}

void deliverEnd(Collider& a, Collider& b, bool trigger) {
    if (trigger) {
        toBehaviours(a, [&](Behaviour& x) { x.onTriggerLeave(b); });
        toBehaviours(b, [&](Behaviour& x) { x.onTriggerLeave(a); });
        return;
    }
    detail::Pair p;
    p.a = &a;
    p.b = &b;
    const Contact forA = contactFor(p, true), forB = contactFor(p, false);
    toBehaviours(a, [&](Behaviour& x) { x.onContactEnd(forA); });
    toBehaviours(b, [&](Behaviour& x) { x.onContactEnd(forB); });
}

} // namespace

void Physics::endPairsOf(Collider& c) {
    auto& cur = m_impl->current;
    auto inPair = [&](const detail::Pair& p) { return p.a == &c || p.b == &c; };
    for (const detail::Pair& p : cur)
        if (inPair(p)) m_impl->pendingEnds.push_back({keep(p.a), keep(p.b), keepObject(*p.a), keepObject(*p.b), p.trigger});
    std::erase_if(cur, inPair);
}

void Physics::deliverPendingEnds() {
    // Ends that handlers cause meanwhile wait for the next delivery, in the other list.
    auto& ends = m_impl->delivering;
    ends.swap(m_impl->pendingEnds);
    for (auto& e : ends) deliverEnd(*e.a, *e.b, e.trigger);
    ends.clear();
}

void Physics::scanPairs() {
    const std::uint64_t step = m_impl->steps;
    if (detail::sleptThrough(static_cast<std::int64_t>(m_impl->awakeThrough), step)) return; // nothing moved
    // The pairs that go on are found in place; only what began is collected, and what ended is
    // what no manifold found again.
    auto& cur = m_impl->current;
    const std::uint64_t scan = ++m_impl->scans;
    auto& began = m_impl->began;
    auto& ended = m_impl->ended;
    began.clear();
    ended.clear();
    auto found = [&](const detail::Pair& p) {
        auto it = std::lower_bound(cur.begin(), cur.end(), p);
        if (it != cur.end() && it->key == p.key) it->seen = scan;
        else if (!p.unread) began.push_back(p); // an unread pair was apart before, and still is
    };
    btDispatcher& d = *m_impl->world.getDispatcher();
    btPersistentManifold* const* manifolds = d.getInternalManifoldPointer();
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = manifolds[i];
        if (m->getNumContacts() == 0) continue; // most of them: bounds that overlap, shapes apart
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        const float limit = trigger ? 0.f : kTouchSlop;
        const std::uint32_t id0 = detail::onlyColliderId(o0), id1 = detail::onlyColliderId(o1);
        const std::uint64_t onlyKey = pairKey(std::min(id0, id1), std::max(id0, id1));
        if (id0 && id1 && detail::sleptThrough(o0, step) && detail::sleptThrough(o1, step)) {
            found({onlyKey, nullptr, nullptr, trigger, 0, true, m});
            continue;
        }
        std::uint64_t lastKey = 0;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& mp = m->getContactPoint(k);
            if (mp.getDistance() > limit) continue;
            if (id0 && id1) { // one collider each side: every point names the same pair
                found({onlyKey, nullptr, nullptr, trigger, k, false, m});
                break;
            }
            Collider* a = detail::colliderOf(o0, mp.m_index0);
            Collider* b = detail::colliderOf(o1, mp.m_index1);
            if (!a || !b || a == b) continue;
            if (a->physicsId() > b->physicsId()) std::swap(a, b);
            const std::uint64_t key = pairKey(a->physicsId(), b->physicsId());
            if (key == lastKey) continue;
            lastKey = key;
            found({key, a, b, trigger || a->isTrigger() || b->isTrigger(), k, false, m});
        }
    }
    for (const detail::Pair& p : cur)
        if (p.seen != scan) ended.push_back(p);
    if (began.empty() && ended.empty()) return;

    std::sort(began.begin(), began.end());
    began.erase(std::unique(began.begin(), began.end(), [](auto& x, auto& y) { return x.key == y.key; }), began.end());
    for (detail::Pair& p : began)
        if (!p.a) nameColliders(p);
    std::erase_if(cur, [&](const detail::Pair& p) { return p.seen != scan; });
    auto& next = m_impl->scratch; // kept between scans, so that a change allocates nothing
    next.clear();
    std::merge(cur.begin(), cur.end(), began.begin(), began.end(), std::back_inserter(next));
    for (detail::Pair& p : next) {
        p.seen = scan;
        p.manifold = nullptr;
    }
    cur.swap(next);

    // Handlers may deactivate colliders (ending more pairs) or free manifolds: take every
    // contact's points before the first call, and keep the colliders in memory while we call.
    auto& hold = m_impl->held;
    for (auto& p : ended) hold.insert(hold.end(), {keep(p.a), keep(p.b)});
    for (auto& p : began) hold.insert(hold.end(), {keep(p.a), keep(p.b)});
    auto& begins = m_impl->begins;
    for (auto& p : began)
        begins.push_back({p, p.trigger ? Contact{} : contactFor(p, true), p.trigger ? Contact{} : contactFor(p, false)});

    for (auto& p : ended) deliverEnd(*p.a, *p.b, p.trigger);
    for (auto& b : begins) deliverBegin(b);
    begins.clear();
    hold.clear();
}

} // namespace yb
