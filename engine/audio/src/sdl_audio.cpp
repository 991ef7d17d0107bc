#include "engine/audio/backend.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <algorithm>
#include <fmt/format.h>

namespace yb {

namespace {
constexpr int kDeviceFrames = 1024; // about 21 ms at 48 kHz: low latency without underruns
}

std::unique_ptr<SdlAudio> SdlAudio::open(World& world) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(fmt::format("Audio: SDL audio does not start: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &SdlAudio::callback;
    // The device is opened paused; the callback's user data is set before it is unpaused.
    auto backend = std::unique_ptr<SdlAudio>(new SdlAudio(world, 0));
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        logError(fmt::format("Audio: no sound device opens: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->m_device = device;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudio::SdlAudio(World& world, std::uint32_t device) : AudioBackend(world), m_device(device) {}

SdlAudio::~SdlAudio() {
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device); // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::render(World&) {
    m_mixer->decodeAhead();
    m_mixer->collect();
}

// SDL's audio thread. With no changes allowed at open, SDL converts our format to the device's.
void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    std::size_t frames = std::size_t(bytes) / (2 * sizeof(float));
    static_cast<SdlAudio*>(self)->m_mixer->mix(out, frames);
    std::transform(out, out + 2 * frames, out, [](float s) { return std::clamp(s, -1.0f, 1.0f); });
}

} // namespace yb
