/*
 * Makes components by name through one shared registry, built on first use so that code running
 * during static initialisation can already reach it; an unknown name gives null.
 */
#include "engine/core/registry.h"

namespace yb {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry r;
    return r;
}

std::shared_ptr<Component> ComponentRegistry::make(std::string_view name) const {
    auto it = m_factories.find(std::string(name));
    return it == m_factories.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : m_factories) out.push_back(name);
    return out;
}

} // namespace yb
