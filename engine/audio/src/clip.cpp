#include "engine/audio/clip.h"

#include "engine/audio/wav.h"
#include "engine/core/log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

// The decoder itself comes from the stb library; the header only declares it here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace yb {
namespace {

std::vector<float> resample(int channels, int rate, std::span<const float> in) {
    std::size_t inFrames = in.size() / channels;
    if (rate == kMixRate || inFrames == 0) return {in.begin(), in.begin() + inFrames * channels};
    double step = double(rate) / kMixRate; // input frames per output frame
    auto outFrames = std::size_t(std::floor(double(inFrames - 1) / step)) + 1;
    std::vector<float> out(outFrames * channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double x = i * step;
        auto i0 = std::size_t(x);
        std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        auto t = float(x - double(i0));
        for (int c = 0; c < channels; ++c) {
            float a = in[i0 * channels + c], b = in[i1 * channels + c];
            out[i * channels + c] = a + (b - a) * t;
        }
    }
    return out;
}

std::shared_ptr<AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        logError(fmt::format("Audio clip {}: broken Ogg Vorbis data", name));
        return nullptr;
    }
    std::vector<float> samples(std::size_t(frames) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = decoded[i] / 32768.0f;
    std::free(decoded);
    if (channels != 1 && channels != 2) {
        logError(fmt::format("Audio clip {}: {} channels (mono or stereo only)", name, channels));
        return nullptr;
    }
    return std::make_shared<AudioClip>(channels, rate, samples);
}

} // namespace

AudioClip::AudioClip(int channels, int rate, std::span<const float> samples)
    : m_channels(channels == 2 ? 2 : 1), m_samples(resample(m_channels, rate, samples)) {}

std::shared_ptr<AudioClip> decodeClip(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes, name);
    PcmData pcm;
    std::string error;
    if (!decodeWav(bytes, pcm, error)) {
        logError(fmt::format("Audio clip {}: {}", name, error));
        return nullptr;
    }
    return std::make_shared<AudioClip>(pcm.channels, pcm.rate, pcm.samples);
}

std::shared_ptr<AudioClip> loadClip(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        logError(fmt::format("Audio clip {}: cannot open the file", path));
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    auto clip = decodeClip(bytes, path);
    if (clip) clip->setPath(path);
    return clip;
}

} // namespace yb
