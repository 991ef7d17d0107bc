/*
 * Connects a world's mixer to an output: a backend hooks into the world's frames for its whole
 * lifetime, and openAudio falls back to the silent one when SDL gives none.
 */
#include "engine/audio/backend.h"

#include "engine/audio/source.h"

#include <cmath>

namespace yb {

AudioBackend::AudioBackend(World& world)
    : m_world(world), m_mixer(world.service<AudioListener>().mixer()) {
    world.addFrameHooks(*this);
}

AudioBackend::~AudioBackend() { m_world.removeFrameHooks(*this); }

void HeadlessAudio::render(World& world) {
    m_carry += double(world.time().unscaledDt) * kMixRate;
    double whole = std::floor(m_carry + 1e-6); // a step like 1/60 s must not lose a frame to rounding
    // Without output the mixer still advances every playing position; the fraction left in m_carry
    // joins the next step.
    if (whole > 0) {
        m_mixer->mix(nullptr, std::size_t(whole));
        m_carry -= whole;
    }
    m_mixer->collect();
}

std::unique_ptr<AudioBackend> openAudio(World& world, bool headless) {
    if (!headless)
        if (auto sdl = SdlAudio::open(world)) return sdl;
    return std::make_unique<HeadlessAudio>(world);
}

} // namespace yb
