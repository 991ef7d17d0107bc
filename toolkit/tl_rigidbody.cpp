/*
 * Caches the object's transform, body and colliders at creation, emptying the collider list first
 * so that a repeated run adds no duplicates.
 */
#include "toolkit/tl_rigidbody.h"

namespace yb {

void TLRigidbody::onCreate() {
    m_transThis = &transform();
    m_rigidThis = object().getComponent<Rigidbody>();
    m_arColThis.clear();
    for (Collider* c : object().getComponents<Collider>()) m_arColThis.emplace_back(c);
}

} // namespace yb
