// Mixing cost: 32 sources playing at once (half mono, half stereo, each with a one-shot over
// it) for one second of output, in the device callback's buffer size.
#include "engine/audio/mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::shared_ptr<yb::AudioClip> tone(int channels, double seconds, double hz) {
    std::vector<float> s(std::size_t(seconds * yb::kMixRate) * channels);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * float(std::sin(i / channels * hz * 6.2832 / yb::kMixRate));
    return std::make_shared<yb::AudioClip>(channels, yb::kMixRate, s);
}

void BM_Mix32SourcesOneSecond(benchmark::State& state) {
    yb::Mixer mixer;
    auto mono = tone(1, 2.0, 440), stereo = tone(2, 2.0, 330), shot = tone(1, 0.5, 880);
    for (int i = 0; i < 32; ++i) {
        auto v = mixer.addVoice();
        mixer.setClip(v, i % 2 ? stereo : mono);
        mixer.setLoop(v, true);
        mixer.setVolume(v, 0.5f);
        mixer.play(v);
        mixer.playOneShot(v, shot, 0.5f);
    }
    constexpr std::size_t kBuffer = 1024;
    std::vector<float> out(2 * kBuffer);
    for (auto _ : state) {
        for (std::size_t done = 0; done < std::size_t(yb::kMixRate); done += kBuffer) {
            mixer.mix(out.data(), kBuffer);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_Mix32SourcesOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
