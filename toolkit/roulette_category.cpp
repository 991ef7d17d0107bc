#include "toolkit/roulette_category.h"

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
    std::vector<Res<Template>> pool = m_arCategoryObjects;
    m_arCatObjectsShuffled.clear();
    Random& random = world().random();
    while (!pool.empty()) {
        const int i = random.range(0, static_cast<int>(pool.size()));
        m_arCatObjectsShuffled.push_back(pool[i]);
        pool.erase(pool.begin() + i);
    }
}

int RouletteCategory::iRandom() {
    return world().random().range(0, iCount());
}

SceneObject* RouletteCategory::cloneMember(int _iIndex, glm::vec3 _v3Pos, glm::quat _quatRot, Transform* _transBase) const {
    if (_iIndex < 0 || _iIndex >= iCount()) return nullptr;
    const auto& member = m_arCatObjectsShuffled[_iIndex];
    if (!member || !member->root) return nullptr;
    SceneObject* clone = world().instantiate(*member);
    if (!clone) return nullptr;
    Transform& t = clone->transform();
    t.setPosition(_v3Pos);
    t.setRotation(_quatRot);
    if (_transBase) {
        t.setParent(_transBase, true);
        t.setLocalScale(glm::vec3(1.0f));
        t.setParent(nullptr, true);
    }
    return clone;
}

} // namespace yb
