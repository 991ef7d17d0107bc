#pragma once
// Component types by name, for scene files. Each module registers its types once at start-up
// (explicitly: static registration would be dropped by the linker from static libraries).
#include "engine/core/component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace yb {

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class T>
    void add() {
        m_factories[T::kTypeName] = [] { return std::make_shared<T>(); };
    }
    bool has(std::string_view name) const { return m_factories.count(std::string(name)) > 0; }
    // nullptr for an unknown name.
    std::shared_ptr<Component> make(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::function<std::shared_ptr<Component>()>> m_factories;
};

} // namespace yb
