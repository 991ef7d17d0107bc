#pragma once
// Where mixed sound goes. A backend registers itself as frame hooks of one world for its whole
// life and pulls frames from that world's mixer (the AudioListener service). Destroy it before
// the world.
#include "engine/audio/mixer.h"
#include "engine/core/world.h"

#include <memory>

namespace yb {

class AudioBackend : public FrameHooks {
public:
    explicit AudioBackend(World& world);
    ~AudioBackend() override;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

protected:
    World& m_world;
    std::shared_ptr<Mixer> m_mixer;
};

// No device: at every frame it advances the mixer by the frame's real step (mixing into
// nothing), so playback positions move exactly with the frames and runs repeat exactly.
class HeadlessAudio final : public AudioBackend {
public:
    explicit HeadlessAudio(World& world) : AudioBackend(world) {}
    void render(World& world) override;

private:
    double m_carry = 0; // frames owed by earlier steps that were not whole frames
};

// The default sound device through SDL: SDL's audio thread pulls stereo float frames from the
// mixer, clamped to [-1, 1]. Positions move with the device's clock.
class SdlAudio final : public AudioBackend {
public:
    // nullptr and an error line when SDL's audio cannot start or no device opens.
    static std::unique_ptr<SdlAudio> open(World& world);
    ~SdlAudio() override;
    void render(World& world) override;

private:
    SdlAudio(World& world, std::uint32_t device);
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t m_device;
};

// The game's choice: headless when asked; otherwise the SDL device, or, when that fails,
// headless (after SdlAudio's error line) so that the game runs on silently.
std::unique_ptr<AudioBackend> openAudio(World& world, bool headless);

} // namespace yb
