#pragma once
// Scene objects: a name, a layer, an own active flag, a transform, children and components.
// Objects are made and destroyed through the World; parents own their children.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace yb {

class Transform;
class World;

class SceneObject final : public Referencable {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    // Assigned in place: renaming a reused object keeps its storage.
    void setName(std::string_view name) { m_name.assign(name); }
    // "Root/Child/Grandchild", the form scene files and the runner's `click` use.
    std::string path() const;

    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    // A template's own objects: they never run lifecycle steps and belong to no scene.
    bool isPrototype() const { return m_prototype; }
    // Destroyed at the end of this frame, itself or with an ancestor: from now on its timed
    // sequences no longer run.
    bool isBeingDestroyed() const;
    bool survivesSceneLoads() const;

    World& world() const { return *m_world; }
    Transform& transform() const { return *m_transform; }
    SceneObject* parent() const { return m_parent; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return m_children; }
    // Finds a descendant by a relative path ("Panel/Button"); nullptr if none.
    SceneObject* findChild(std::string_view path) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return m_components; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds a ready-made component; runs its creation step at once if this object is active.
    Component& attach(std::shared_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Calls fn(T&) for each component of type T the object had when the walk began, in order,
    // without allocating. fn may add components, which this walk skips; the world holds back
    // removals during frames and callbacks.
    template <class T, class Fn>
    void forEachComponent(Fn&& fn) const {
        const std::size_t count = m_components.size();
        for (std::size_t i = 0; i < count && i < m_components.size(); ++i)
            if (auto* t = dynamic_cast<T*>(m_components[i].get())) fn(*t);
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& child : m_children)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    Component* componentByTypeName(std::string_view typeName) const;

private:
    friend class World;
    friend class Transform;

    World* m_world;
    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false; // set when the object goes live
    bool m_prototype = false;
    bool m_live = false;      // lifecycle runs; false while a load or clone is being assembled
    bool m_survives = false;  // root kept across scene loads
    bool m_pendingDestroy = false;
    SceneObject* m_parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
};

} // namespace yb
