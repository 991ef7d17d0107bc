/*
 * Adds ParticleSystem to the shared component registry in a single call.
 */
#include "engine/particles/register.h"

#include "engine/core/registry.h"
#include "engine/particles/particle_system.h"

namespace yb {

void registerParticleComponents() { ComponentRegistry::instance().add<ParticleSystem>(); }

} // namespace yb
