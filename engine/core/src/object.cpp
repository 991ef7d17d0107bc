/*
 * Builds scene objects and answers questions about their place in the parent chain, while changes
 * to activity and components are passed to the world. The constructor puts a transform first in
 * the component list. Destruction and survival are read by walking up through the parents: a
 * pending destroy on any ancestor counts, but for survival only the root's flag does.
 */
#include "engine/core/object.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <fmt/format.h>

namespace yb {

SceneObject::SceneObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {
    auto t = std::make_shared<Transform>();
    t->m_object = this;
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

bool SceneObject::isBeingDestroyed() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (o->m_pendingDestroy) return true;
    return false;
}

std::string SceneObject::path() const {
    return m_parent ? m_parent->path() + "/" + m_name : m_name;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logError(fmt::format("layer {} of '{}' is outside 0-31; kept {}", layer, path(), m_layer));
        return;
    }
    m_layer = layer;
}

void SceneObject::setActive(bool active) { m_world->setActive(*this, active); }

bool SceneObject::survivesSceneLoads() const {
    const SceneObject* root = this;
    while (root->m_parent) root = root->m_parent;
    return root->m_survives;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        // For "a/b" the first pass takes "a" and leaves "b". Only the first live match is entered,
        // so a second child named "a" is not tried when the first has no "b". An empty path
        // returns the object itself.
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->m_children)
            if (c->m_name == part && !c->isDestroyed()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

Component& SceneObject::attach(std::shared_ptr<Component> component) {
    // Taken before the move, which leaves the pointer unusable here.
    Component& ref = *component;
    m_world->attachComponent(*this, std::move(component));
    return ref;
}

Component* SceneObject::componentByTypeName(std::string_view typeName) const {
    for (auto& c : m_components)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

} // namespace yb
