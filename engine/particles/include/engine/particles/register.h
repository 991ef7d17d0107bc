#pragma once

namespace yb {
// Makes ParticleSystem known to scene files.
void registerParticleComponents();
} // namespace yb
