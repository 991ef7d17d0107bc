#pragma once
// The build's sound synthesiser: text recipes in, mono PCM out.
//
// A recipe is one statement a line; '#' starts a comment. Global statements:
//   tempo BPM              beats per minute of the note sequencer (default 120)
//   peak LEVEL             the rendered sound is scaled so its loudest sample is LEVEL (default 0.8)
//   length SECONDS         fixed length (default: until the last sound has died away)
//   loop                   music loop: the length is the longest voice, and what sounds past
//                          the end wraps round to the start so the clip repeats seamlessly
//   seed N                 seed of the noise generator (default 1)
//   rate HZ                sample rate (default 48000)
// Instruments, each property line applying to the instrument named last:
//   instrument NAME
//   wave sine|square|triangle|saw|noise   (noise is band-passed around the note's frequency)
//   adsr ATTACK DECAY SUSTAIN RELEASE     seconds, seconds, level 0..1, seconds
//   gain LEVEL                            linear
//   harmonic RATIO LEVEL                  one more oscillator at RATIO times the frequency
//   vibrato RATE_HZ DEPTH_SEMITONES
//   lowpass HZ                            one-pole low-pass on the instrument's output
// Sounds:
//   voice INSTRUMENT                      a note sequence starting at beat 0
//   notes TOKEN...                        appended to the voice named last; a token is
//                                         PITCH[:BEATS], PITCH a note (C4, F#5, Bb3), a chord
//                                         (C4+E4+G4) or r for a rest; without :BEATS the
//                                         previous length holds; '|' bar lines are ignored
//   repeat N                              the voice's notes since its start or its last
//                                         repeat, played N times in all
//   tone INSTRUMENT START DURATION FROM [TO]   one sound at START seconds; FROM and TO are
//                                         Hz or notes; with TO the pitch slides there
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Harmonic {
    float ratio = 1;
    float level = 1;
};

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float gain = 1;
    std::vector<Harmonic> harmonics{{1, 1}};
    float vibratoRate = 0, vibratoDepth = 0; // Hz, semitones
    float lowpass = 0;                       // Hz; 0 = off
};

// One sounding pitch: from `start` for `duration` seconds (then the release).
struct Event {
    int instrument = 0;
    double start = 0;
    double duration = 0;
    double from = 440, to = 440; // Hz; an exponential slide over the duration
};

struct Recipe {
    int rate = 48000;
    double tempo = 120;
    float peak = 0.8f;
    std::optional<double> length;
    bool loop = false;
    unsigned seed = 1;
    std::vector<Instrument> instruments;
    std::vector<Event> events;
    double sequenceEnd = 0; // seconds: where the longest voice ends
};

// Parses a recipe. On a fault: nullopt and `error` = "NAME:LINE: what is wrong".
std::optional<Recipe> parseRecipe(std::string_view text, std::string_view name, std::string& error);

// Renders mono samples in [-peak, peak]; the same recipe always gives the same samples.
std::vector<float> render(const Recipe& recipe);

} // namespace yb::synth
