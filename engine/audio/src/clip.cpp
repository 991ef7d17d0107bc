/*
 * Turns encoded sound bytes into clips at the mixer's rate. loadClip reads a file and decodeClip
 * picks the decoder by the leading bytes, not by the extension. WAV data is decoded and resampled
 * at once, while for Ogg only the headers are checked and the bytes are kept. Those are decoded on
 * the first samples() call, or piece by piece through a reader from openStream().
 */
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

// Longer than any sound of the game; a file that claims more is refused before decoding.
constexpr std::uint64_t kMaxOggSeconds = 600;

double rateStep(int rate) { return double(rate) / kMixRate; } // input frames per output frame

// Frames at kMixRate that resampling `inFrames` frames at `rate` gives.
std::size_t resampledFrames(std::uint64_t inFrames, int rate) {
    // Output frame i reads input position i * step, which must not pass the last input frame. For
    // 5 frames at half of kMixRate the step is 0.5, so floor(4 / 0.5) + 1 = 9 frames, the last one
    // exactly on input frame 4.
    if (rate == kMixRate || inFrames == 0) return std::size_t(inFrames);
    return std::size_t(std::floor(double(inFrames - 1) / rateStep(rate))) + 1;
}

// Linear interpolation between the two input frames around each output position. Samples that do
// not fill a whole frame at the end are dropped.
std::vector<float> resample(int channels, int rate, std::span<const float> in) {
    std::size_t inFrames = in.size() / channels;
    if (rate == kMixRate || inFrames == 0) return {in.begin(), in.begin() + inFrames * channels};
    double step = rateStep(rate);
    std::vector<float> out(resampledFrames(inFrames, rate) * channels);
    for (std::size_t i = 0; i < out.size() / channels; ++i) {
        double x = i * step;
        auto i0 = std::size_t(x);
        // The last input frame has no successor, so it serves as its own neighbour.
        std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        auto t = float(x - double(i0));
        for (int c = 0; c < channels; ++c) {
            float a = in[i0 * channels + c], b = in[i1 * channels + c];
            out[i * channels + c] = a + (b - a) * t;
        }
    }
    return out;
}

std::shared_ptr<AudioClip> openOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
    OggReader ogg(bytes);
    if (!ogg.failed() && ogg.frames() > kMaxOggSeconds * std::uint64_t(ogg.rate())) {
        logError(fmt::format("Audio clip {}: longer than {} s", name, kMaxOggSeconds));
        return nullptr;
    }
    if (ogg.failed()) {
        logError(fmt::format("Audio clip {}: {}", name, ogg.error()));
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ogg, name);
}

} // namespace

AudioClip::AudioClip(int channels, int rate, std::span<const float> samples)
    : m_channels(channels == 2 ? 2 : 1), m_rate(kMixRate), m_samples(resample(m_channels, rate, samples)) {
    m_frames = m_samples.size() / m_channels;
}

// Only a file already at kMixRate may stream: ClipStream hands clip positions straight to the
// reader, with no resampling between. The initializer of m_streamed reads m_rate and m_frames, so
// both must stay declared before it.
AudioClip::AudioClip(std::vector<std::uint8_t> ogg, const OggReader& headers, std::string name)
    : m_channels(headers.channels()), m_frames(resampledFrames(headers.frames(), headers.rate())),
      m_rate(headers.rate()), m_streamed(m_rate == kMixRate && double(m_frames) >= kStreamSeconds * kMixRate),
      m_ogg(std::move(ogg)), m_name(std::move(name)) {}

const std::vector<float>& AudioClip::samples() const {
    // Callers on several threads may arrive together: one decodes and the others wait for it to
    // finish.
    std::call_once(m_decodeOnce, [this] { decode(); });
    return m_samples;
}

void AudioClip::decode() const {
    if (m_ogg.empty()) return; // made from samples
    OggReader ogg(m_ogg);
    std::vector<float> raw(ogg.failed() ? 0 : ogg.frames() * m_channels);
    // read() may deliver fewer frames than the headers promise; the unfilled tail is cut before
    // resampling.
    raw.resize(ogg.read(raw.data(), ogg.frames()) * m_channels);
    if (ogg.failed()) logError(fmt::format("Audio clip {}: {}", m_name, ogg.error()));
    m_samples = resample(m_channels, m_rate, raw);
    // The mixer slices this array by positions up to m_frames, so its size has to match even when
    // decoding came up short.
    m_samples.resize(m_frames * m_channels); // what is missing after damage plays as silence
}

std::unique_ptr<OggReader> AudioClip::openStream() const {
    if (!m_streamed) return nullptr;
    // The reader only views m_ogg, so the clip must outlive it.
    return std::make_unique<OggReader>(m_ogg);
}

std::shared_ptr<AudioClip> decodeClip(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return openOgg(bytes, name);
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
