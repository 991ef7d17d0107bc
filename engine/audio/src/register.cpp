/*
 * Adds AudioSource to the component registry, where scene loading finds it.
 */
#include "engine/audio/register.h"

#include "engine/audio/source.h"
#include "engine/core/registry.h"

namespace yb {

void registerAudioComponents() { ComponentRegistry::instance().add<AudioSource>(); }

} // namespace yb
