#include "engine/audio/clip.h"

#include "engine/audio/wav.h"
#include "engine/core/log.h"

#include "ogg_reader.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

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

// Longer than any sound of the game; a file that claims more is refused before decoding.
constexpr std::uint64_t kMaxOggSeconds = 600;

std::shared_ptr<AudioClip> decodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
    OggReader ogg(bytes);
    std::vector<float> samples;
    if (!ogg.failed() && ogg.frames() > kMaxOggSeconds * std::uint64_t(ogg.rate())) {
        logError(fmt::format("Audio clip {}: longer than {} s", name, kMaxOggSeconds));
        return nullptr;
    }
    if (!ogg.failed()) {
        samples.resize(ogg.frames() * ogg.channels());
        samples.resize(ogg.read(samples.data(), ogg.frames()) * ogg.channels());
    }
    if (ogg.failed()) {
        logError(fmt::format("Audio clip {}: {}", name, ogg.error()));
        return nullptr;
    }
    return std::make_shared<AudioClip>(ogg.channels(), ogg.rate(), samples);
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
