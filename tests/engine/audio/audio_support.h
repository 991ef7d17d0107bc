#pragma once
// Clips with known samples, and a log capture, for the audio tests.
#include "engine/audio/clip.h"
#include "engine/core/log.h"

#include <memory>
#include <string>
#include <vector>

namespace yb::test {

// A mono clip of `seconds` at the mixer rate, every sample `level`.
inline std::shared_ptr<AudioClip> constantClip(double seconds, float level) {
    std::vector<float> s(std::size_t(seconds * kMixRate), level);
    return std::make_shared<AudioClip>(1, kMixRate, s);
}

// A mono clip whose sample i is i / frames: every position has its own value.
inline std::shared_ptr<AudioClip> rampClip(std::size_t frames) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = float(i) / float(frames);
    return std::make_shared<AudioClip>(1, kMixRate, s);
}

// Collects error lines for the life of the scope.
class ErrorCapture {
public:
    ErrorCapture() {
        m_previous = setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~ErrorCapture() { setLogSink(m_previous); }
    std::vector<std::string> errors;

private:
    LogSink m_previous;
};

} // namespace yb::test
