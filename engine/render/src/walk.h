#pragma once
// Visits the components of one type on every active object of the world, in scene order.
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace yb::detail {

template <class T, class Fn>
void walkActive(const SceneObject& object, Fn& fn) {
    if (!object.activeInHierarchy()) return;
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) fn(*t);
    for (auto& child : object.children()) walkActive<T>(*child, fn);
}

template <class T, class Fn>
void forEachActive(const World& world, Fn&& fn) {
    for (auto& root : world.roots()) walkActive<T>(*root, fn);
}

} // namespace yb::detail
