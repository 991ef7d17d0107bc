/*
 * Adds the animator component type to the shared component registry.
 */
#include "engine/anim/register.h"

#include "engine/anim/animator.h"
#include "engine/core/registry.h"

namespace yb {

void registerAnimComponents() { ComponentRegistry::instance().add<Animator>(); }

} // namespace yb
