#pragma once
// Internal to the services module (its headers need it). Callbacks held weakly, so that a
// listener that is a component never has to unregister: once it is destroyed it is skipped, and
// dropped when it is freed.
#include "engine/core/ref.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace yb::detail {

template <class T>
class WeakList {
public:
    // Adding the same listener twice keeps one entry.
    void add(std::weak_ptr<T> item) {
        auto locked = item.lock();
        if (!locked || contains(locked.get())) return;
        m_items.push_back(std::move(item));
    }
    void remove(const T* item) {
        std::erase_if(m_items, [item](const std::weak_ptr<T>& w) { return w.lock().get() == item; });
    }
    // A copy of the listeners still alive: a callback may add or remove listeners meanwhile.
    std::vector<std::shared_ptr<T>> live() {
        std::erase_if(m_items, [](const std::weak_ptr<T>& w) { return w.expired(); });
        std::vector<std::shared_ptr<T>> out;
        for (auto& w : m_items) {
            auto item = w.lock();
            auto* ref = dynamic_cast<const Referencable*>(item.get());
            if (item && !(ref && ref->isDestroyed())) out.push_back(std::move(item));
        }
        return out;
    }

private:
    bool contains(const T* item) const {
        return std::any_of(m_items.begin(), m_items.end(),
                           [item](const std::weak_ptr<T>& w) { return w.lock().get() == item; });
    }
    std::vector<std::weak_ptr<T>> m_items;
};

// A shared pointer to `part` of `owner` that keeps `owner` alive (for weak registration).
template <class Part, class Owner>
std::shared_ptr<Part> sharedPart(Owner& owner) {
    return std::shared_ptr<Part>(owner.shared_from_this(), static_cast<Part*>(&owner));
}

} // namespace yb::detail
