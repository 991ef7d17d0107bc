// Rendering: every event is drawn on its own into the shared buffer, then the whole is scaled to
// the recipe's peak. Only fixed-seed noise and plain float arithmetic, so output repeats exactly.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace yb::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Band-limits the jumps of square and saw waves so high notes do not alias into hiss.
double polyBlep(double t, double dt) {
    // `t` is the phase in cycles and `dt` its step per sample. The correction is non-zero only
    // within one step of the wrap, running from 0 up to 1 before it and from -1 back to 0 after
    // it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: {
        double s = phase < 0.5 ? 1 : -1;
        // The second correction is shifted by half a cycle, to where the wave falls.
        return s + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
    }
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw: return 2 * phase - 1 - polyBlep(phase, dt);
    case Wave::Noise: return 0;
    }
    return 0;
}

// Level of the envelope `t` seconds into a note held for `hold` seconds.
double envelope(const Instrument& in, double t, double hold) {
    auto held = [&](double x) {
        // A zero attack or decay fails its comparison, so neither division can be by zero.
        if (x < in.attack) return x / in.attack;
        x -= in.attack;
        if (x < in.decay) return 1 - (1 - in.sustain) * (x / in.decay);
        return double(in.sustain);
    };
    if (t < hold) return held(t);
    if (in.release <= 0) return 0;
    // The release fades from the level actually reached. With an attack of 0.1 s, a note held for
    // 0.05 s fades from 0.5 instead of jumping to the sustain level.
    return held(hold) * std::max(0.0, 1 - (t - hold) / in.release);
}

// An xorshift generator with results between -1 and 1. A state of 0 would stay 0 for good.
struct Noise {
    std::uint32_t state;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1;
    }
};

// A state-variable band-pass, for noise that has a pitch (whooshes, hisses, thumps).
struct BandPass {
    double low = 0, band = 0;
    double step(double in, double hz, int rate) {
        // Capping the frequency at a sixth of the rate keeps f at 1 or below; this filter becomes
        // unstable when f grows too large.
        double f = 2 * std::sin(std::numbers::pi * std::min(hz, rate / 6.0) / rate);
        low += f * band;
        double high = in - low - 0.7 * band;
        band += f * high;
        return band;
    }
};

void renderEvent(const Recipe& r, std::size_t index, std::vector<float>& out) {
    const Event& e = r.events[index];
    const Instrument& in = r.instruments[e.instrument];
    const double rate = r.rate;
    auto count = std::size_t((e.duration + in.release) * rate);
    auto first = std::size_t(std::llround(e.start * rate));
    // Each harmonic accumulates its own phase, because the pitch can change from sample to sample
    // and a phase computed from time alone would jump.
    std::vector<double> phase(in.harmonics.size(), 0.0);
    Noise noise{std::uint32_t(r.seed * 2654435761u + index * 40503u + 1)};
    BandPass band;
    double smooth = 0;
    double lowpassCoef = in.lowpass > 0 ? 1 - std::exp(-kTwoPi * in.lowpass / rate) : 1;
    // The slide is even in pitch, not in Hz: from 200 to 800 it passes 400 halfway. It then holds
    // the end pitch through the release.
    double slide = std::log(e.to / e.from);
    for (std::size_t i = 0; i < count; ++i) {
        double t = i / rate;
        double hz = e.from * std::exp(slide * std::min(t / e.duration, 1.0));
        if (in.vibratoDepth > 0) hz *= std::pow(2.0, in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * t) / 12);
        double s = 0;
        if (in.wave == Wave::Noise) s = band.step(noise.next(), hz, r.rate);
        else
            for (std::size_t h = 0; h < in.harmonics.size(); ++h) {
                double dt = std::min(hz * in.harmonics[h].ratio / rate, 0.5);
                s += in.harmonics[h].level * oscillator(in.wave, phase[h], dt);
                phase[h] = std::fmod(phase[h] + dt, 1.0);
            }
        // A one-pole low-pass; a coefficient of 1 lets the signal through unchanged.
        smooth += lowpassCoef * (s - smooth);
        double v = smooth * envelope(in, t, e.duration) * in.gain;
        std::size_t at = first + i;
        // In a loop, a tail that runs past the end is added to the beginning; otherwise it is cut
        // off.
        if (r.loop) at %= out.size();
        else if (at >= out.size()) break;
        out[at] += float(v);
    }
}

std::size_t lengthInFrames(const Recipe& r) {
    double seconds = 0;
    if (r.length) seconds = *r.length;
    else if (r.loop) seconds = r.sequenceEnd;
    else
        for (const Event& e : r.events)
            seconds = std::max(seconds, e.start + e.duration + r.instruments[e.instrument].release);
    // At least one frame, so the modulo in renderEvent never divides by zero.
    return std::max<std::size_t>(1, std::size_t(std::llround(seconds * r.rate)));
}

} // namespace

std::vector<float> render(const Recipe& r) {
    std::vector<float> out(lengthInFrames(r), 0.0f);
    for (std::size_t i = 0; i < r.events.size(); ++i) renderEvent(r, i, out);
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale by and stays as it is.
    if (loudest > 0)
        for (float& s : out) s *= r.peak / loudest;
    return out;
}

} // namespace yb::synth
