#pragma once
// Audio clips: decoded sound held in memory at the mixer's rate, shared by every source that
// plays it. A clip never changes after it is made, so the mixer thread may read it freely.
#include "engine/core/resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace yb {

// Frames per second of the mixer and of every clip.
inline constexpr int kMixRate = 48000;

class AudioClip : public Resource {
public:
    // Takes interleaved samples in [-1, 1] of 1 or 2 channels at `rate` and resamples them to
    // kMixRate (linear interpolation).
    AudioClip(int channels, int rate, std::span<const float> samples);

    int channels() const { return m_channels; }
    std::size_t frames() const { return m_samples.size() / m_channels; }
    // Length in seconds.
    float length() const { return float(double(frames()) / kMixRate); }
    // Interleaved samples at kMixRate.
    const std::vector<float>& samples() const { return m_samples; }

private:
    int m_channels;
    std::vector<float> m_samples;
};

// Decodes a WAV or Ogg Vorbis file held in memory (told apart by its first bytes). `name` is
// used in the error line. nullptr and an error line on anything it cannot read.
std::shared_ptr<AudioClip> decodeClip(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads and decodes a clip file; the clip's path() is set to `path`. nullptr and an error line
// when the file is missing or unreadable.
std::shared_ptr<AudioClip> loadClip(const std::string& path);

} // namespace yb
