/*
 * Clones figure parts by index into a shuffled copy of the member list. shuffle fills that copy,
 * and iCount, iRandom and cloneMember read only it, so a shuffle must come before the first clone.
 * Clones are taken from one pool per template root, and m_lent records the pool each one goes back
 * to when giveBack is called.
 */
#include "toolkit/roulette_category.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {

void RouletteCategory::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_arCategoryObjects", m_arCategoryObjects);
}

void RouletteCategory::onCreate() {
    if (m_arCategoryObjects.empty())
        logError(fmt::format("{}: RouletteCategory.m_arCategoryObjects: no members", object().path()));
    for (std::size_t i = 0; i < m_arCategoryObjects.size(); ++i) {
        const auto& member = m_arCategoryObjects[i];
        if (!member || !member->root)
            logError(fmt::format("{}: RouletteCategory.m_arCategoryObjects[{}]: no template", object().path(), i));
    }
}

void RouletteCategory::shuffle() {
    // In place, so a new figure copies no list: place p takes a random one of the members from
    // p on, and the rest keep their order.
    m_arCatObjectsShuffled = m_arCategoryObjects;
    Random& random = world().random();
    const auto first = m_arCatObjectsShuffled.begin();
    const int n = iCount();
    for (int p = 0; p < n; ++p) {
        const int i = p + random.range(0, n - p);
        // Moves the member at i to place p and shifts those between up by one: with A B C D, p = 1
        // and i = 3 the result is A D B C.
        std::rotate(first + p, first + i, first + i + 1);
    }
}

int RouletteCategory::iRandom() {
    return world().random().range(0, iCount());
}

SceneObject* RouletteCategory::cloneMember(int _iIndex, glm::vec3 _v3Pos, glm::quat _quatRot, Transform* _transBase) {
    if (_iIndex < 0 || _iIndex >= iCount()) return nullptr;
    const auto& member = m_arCatObjectsShuffled[_iIndex];
    if (!member || !member->root) return nullptr;
    Pool& pool = poolOf(member->root);
    SceneObject& clone = pool.take();
    std::erase_if(m_lent, [](const Lent& l) { return !l.part; }); // destroyed by their game
    m_lent.push_back({&clone, &pool});
    Transform& t = clone.transform();
    t.setPosition(_v3Pos);
    t.setRotation(_quatRot);
    if (_transBase) {
        t.setParent(_transBase, true);
        // Local scale 1 under the base gives the clone the base's world scale: under a base scaled
        // to 2 it ends at 2, and the second setParent keeps that at top level.
        t.setLocalScale(glm::vec3(1.0f));
        t.setParent(nullptr, true);
    }
    return &clone;
}

bool RouletteCategory::giveBack(SceneObject& _part) {
    auto it = std::find_if(m_lent.begin(), m_lent.end(), [&](const Lent& l) { return l.part.get() == &_part; });
    if (it == m_lent.end()) return false;
    it->pool->give(_part);
    *it = m_lent.back();
    // The last entry has filled the gap, so removal shifts nothing; the order of m_lent carries no
    // meaning.
    m_lent.pop_back();
    return true;
}

void RouletteCategory::prepareParts(int _iParts) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t wanted = static_cast<std::size_t>(std::max(_iParts, 0));
    for (const auto& member : m_arCategoryObjects) {
        if (!member || !member->root) continue;
        Pool& pool = poolOf(member->root);
        // Tops up only the shortfall: 5 wanted with 3 parked prepares 2. The comparison also keeps
        // the unsigned subtraction from wrapping.
        if (pool.parkedCount() < wanted) pool.prepare(wanted - pool.parkedCount());
    }
}

Pool& RouletteCategory::poolOf(const std::shared_ptr<SceneObject>& _original) {
    // Matched by pointer, so a template listed twice shares one pool.
    for (auto& p : m_pools)
        if (p.original == _original) return *p.pool;
    // The pool sits behind a unique_ptr, so the Pool pointers in m_lent stay valid when m_pools
    // grows and moves its entries.
    m_pools.push_back({_original, std::make_unique<Pool>(world(), *_original)});
    return *m_pools.back().pool;
}

} // namespace yb
