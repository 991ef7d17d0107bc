#pragma once
// Audio clips: sound at the mixer's rate, shared by every source that plays it. A clip from a
// file keeps the file's bytes and decodes them only when someone listens: a short clip whole,
// once, on first need; a long Ogg Vorbis clip a little at a time while it plays (ClipStream).
// Apart from that one decode, which is safe from any thread, a clip never changes.
#include "engine/core/resource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace yb {

class OggReader;

// Frames per second of the mixer and of every clip.
inline constexpr int kMixRate = 48000;
// Ogg Vorbis clips at kMixRate at least this long are streamed rather than decoded whole.
inline constexpr double kStreamSeconds = 5.0;

class AudioClip : public Resource {
public:
    // Takes interleaved samples in [-1, 1] of 1 or 2 channels at `rate` and resamples them to
    // kMixRate (linear interpolation).
    AudioClip(int channels, int rate, std::span<const float> samples);

    // An Ogg Vorbis file whose headers `headers` has read; decoded on first need. `name` is for
    // the error line of damage found then.
    AudioClip(std::vector<std::uint8_t> ogg, const OggReader& headers, std::string name);

    int channels() const { return m_channels; }
    std::size_t frames() const { return m_frames; }
    // Length in seconds.
    float length() const { return float(double(frames()) / kMixRate); }
    // Interleaved samples at kMixRate, frames() of them, decoded on the first call. Damage found
    // then is an error line, and silence from there on.
    const std::vector<float>& samples() const;
    // True for a long Ogg Vorbis clip at kMixRate: the mixer reads it through a ClipStream.
    bool streamed() const { return m_streamed; }
    // A reader of the file for one stream; nullptr for clips not streamed.
    std::unique_ptr<OggReader> openStream() const;
    const std::string& name() const { return m_name; }

private:
    void decode() const;

    int m_channels;
    std::size_t m_frames;
    int m_rate;
    bool m_streamed = false;
    std::vector<std::uint8_t> m_ogg;
    std::string m_name;
    mutable std::once_flag m_decodeOnce;
    mutable std::vector<float> m_samples;
};

// Reads a WAV or Ogg Vorbis file held in memory (told apart by its first bytes): a WAV file
// whole, an Ogg file's headers now and its sound when it is first heard. `name` is used in error lines. nullptr and an error
// line for a file whose headers it cannot read. This is the one entry point for sound bytes
// from outside the program; samples() on the result decodes the rest.
std::shared_ptr<AudioClip> decodeClip(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads a clip file; the clip's path() is set to `path`. nullptr and an error line when the
// file is missing or unreadable.
std::shared_ptr<AudioClip> loadClip(const std::string& path);

} // namespace yb
