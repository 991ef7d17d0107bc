/*
 * Leaves one object of a list active, chosen once at creation.
 */
#include "toolkit/random_look.h"

namespace yb {

void RandomLook::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_arLooks", m_arLooks);
}

void RandomLook::onCreate() {
    if (m_arLooks.empty()) return;
    // Empty entries take part in the draw; if one is chosen, every listed object is switched off.
    const int chosen = world().random().range(0, static_cast<int>(m_arLooks.size()));
    for (std::size_t i = 0; i < m_arLooks.size(); ++i)
        if (m_arLooks[i]) m_arLooks[i]->setActive(static_cast<int>(i) == chosen);
}

} // namespace yb
