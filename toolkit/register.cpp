#include "toolkit/register.h"

#include "engine/core/registry.h"
#include "toolkit/tl_behaviour.h"
#include "toolkit/tl_rigidbody.h"

namespace yb {

void registerToolkitComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<TLBehaviour>();
    r.add<Resetable>();
    r.add<TLRigidbody>();
}

} // namespace yb
