/*
 * Feeds short recipe texts to parseRecipe and checks what comes out at each stage. The parser
 * tests compare whole error lines and the start, duration and pitch of the timed events. The sound
 * tests pass the parsed recipe on to render and measure the samples: sign changes give the pitch,
 * the largest absolute value the loudness, and the sample count the length.
 */
#include "engine/audio/wav.h"
#include "synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace yb::synth {
namespace {

// A recipe that fails to parse marks the test as failed with the parser's message, yet the test
// runs on with a default Recipe.
Recipe parsed(std::string_view text) {
    std::string error;
    auto r = parseRecipe(text, "test.txt", error);
    EXPECT_TRUE(r) << error;
    return r ? *r : Recipe{};
}

// Upward zero crossings per second in [from, to) seconds: the pitch of a plain tone.
double pitchBetween(const std::vector<float>& s, int rate, double from, double to) {
    int crossings = 0;
    // Starting one past the first sample keeps s[i - 1] inside the window, also when from is 0.
    // The caller must keep to * rate within the samples.
    for (auto i = std::size_t(from * rate) + 1; i < std::size_t(to * rate); ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    // Crossings are whole, so a short window is coarse: over 0.05 s one crossing more or less
    // shifts the result by 20 Hz, over 0.8 s by 1.25 Hz.
    return crossings / (to - from);
}

TEST(SynthParser, FaultsNameTheRecipeLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"instrument a\n  wave sinus\n", "test.txt:2: unknown wave 'sinus' (sine, square, triangle, saw or noise)"},
        {"# a comment\n\nnotes C4\n", "test.txt:3: 'notes' outside a voice"},
        {"instrument a\nvoice a\n  notes C4 H4:1\n", "test.txt:3: 'H4' is neither a note (C4, F#5, Bb3) nor a frequency in Hz"},
        {"instrument a\nvoice a\n  notes C4:0\n", "test.txt:3: note length '0' must be above 0"},
        {"wave sine\n", "test.txt:1: 'wave' outside an instrument"},
        {"instrument a\nadsr 0.1 0.1 2 0.1\n", "test.txt:2: 'adsr' value 2 is outside 0 to 1"},
        {"instrument a\nvoice b\n", "test.txt:2: unknown instrument 'b'"},
        {"instrument a\ntone a 0 1\n", "test.txt:2: 'tone' takes INSTRUMENT START DURATION FROM [TO]"},
        {"peak loud\n", "test.txt:1: 'loud' is not a number"},
        {"flute a\n", "test.txt:1: unknown statement 'flute'"},
        {"loop\ninstrument a\nvoice a\nnotes C4:4\nvoice a\nnotes C4:2\n",
         "test.txt:5: voice ends at beat 2 but the loop lasts 4 beats"},
        {"instrument a\n", "test.txt: the recipe makes no sound"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseRecipe(c.text, "test.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(SynthParser, NotesChordsRestsAndRepeatsBecomeTimedEvents) {
    Recipe r = parsed("tempo 120\ninstrument a\nvoice a\n"
                      "  notes A4:1 r C4+E4:0.5 | F#5 Bb3:1/2 # a comment after sharps\n"
                      "  repeat 2\n");
    // The five notes are played twice and the rest adds no event. An assertion, since the lines
    // below index the events.
    ASSERT_EQ(r.events.size(), 10u);
    EXPECT_DOUBLE_EQ(r.events[0].from, 440.0);
    EXPECT_DOUBLE_EQ(r.events[1].start, 1.0); // the rest took a beat of 0.5 s
    EXPECT_DOUBLE_EQ(r.events[2].start, 1.0); // a chord's notes start together
    EXPECT_NEAR(r.events[2].from, 329.63, 0.01);
    EXPECT_DOUBLE_EQ(r.events[3].duration, 0.25); // the length carries over
    EXPECT_NEAR(r.events[3].from, 739.99, 0.01);
    EXPECT_NEAR(r.events[4].from, 233.08, 0.01);
    EXPECT_DOUBLE_EQ(r.events[5].start, 1.75); // the repeat, one voice length (3.5 beats) on
    // Two passes of 3.5 beats at 0.5 s a beat.
    EXPECT_DOUBLE_EQ(r.sequenceEnd, 3.5);
}

TEST(Synth, RenderingIsDeterministic) {
    const char* text = "seed 3\ninstrument n\nwave noise\ninstrument s\nwave saw\nvibrato 5 0.3\n"
                       "tone n 0 0.3 500 4000\ntone s 0.1 0.2 C4 C5\n";
    Recipe r = parsed(text);
    auto a = encodeWav({1, r.rate, render(r)});
    auto b = encodeWav({1, r.rate, render(parsed(text))});
    EXPECT_EQ(a, b);
    // Only the seed differs from the first recipe, so a difference in the output comes from it.
    Recipe other = parsed(std::string(text) + "seed 4\n");
    EXPECT_NE(encodeWav({1, r.rate, render(other)}), a);
}

TEST(Synth, ToneSlidesFromOnePitchToTheOther) {
    Recipe r = parsed("instrument a\nadsr 0 0 1 0\ntone a 0 1 200 800\ntone a 1 1 A4\n");
    auto s = render(r);
    // The window's middle is at 0.025 s, where a slide by equal ratios has reached 200 * 4^0.025,
    // about 207 Hz.
    EXPECT_NEAR(pitchBetween(s, r.rate, 0.0, 0.05), 207, 25);  // 200 Hz rising
    EXPECT_NEAR(pitchBetween(s, r.rate, 0.95, 1.0), 780, 30);  // near 800 Hz
    EXPECT_NEAR(pitchBetween(s, r.rate, 1.1, 1.9), 440, 2);
}

TEST(Synth, PeakLengthAndEnvelope) {
    Recipe r = parsed("peak 0.5\ninstrument a\nwave square\nadsr 0.1 0.1 0.5 0.3\ntone a 0.5 1 300\n");
    auto s = render(r);
    // 0.5 + 1 + 0.3 = 1.8 s.
    EXPECT_EQ(s.size(), std::size_t(1.8 * r.rate)); // start + hold + release
    float loudest = 0;
    for (float v : s) loudest = std::max(loudest, std::abs(v));
    EXPECT_FLOAT_EQ(loudest, 0.5f);
    auto level = [&](double t0, double t1) {
        float m = 0;
        for (auto i = std::size_t(t0 * r.rate); i < std::size_t(t1 * r.rate); ++i) m = std::max(m, std::abs(s[i]));
        return m;
    };
    EXPECT_EQ(level(0, 0.5), 0.0f);                 // silence before the start
    // Attack and decay end at 0.7 s and the release begins at 1.5 s, so this window holds sustain
    // alone: 0.5 of the 0.5 peak.
    EXPECT_NEAR(level(1.0, 1.4), 0.25f, 0.02f);     // the sustain half way down
    EXPECT_LT(level(1.78, 1.8), 0.02f);             // released almost to nothing
}

TEST(Synth, ALoopWrapsItsTailsRoundToTheStart) {
    Recipe r = parsed("loop\ntempo 60\ninstrument a\nadsr 0.001 0 1 0.5\nvoice a\nnotes r:1 A4:1\n");
    auto s = render(r);
    // At tempo 60 a beat lasts 1 s; unwrapped, the 0.5 s release would run on to 2.5 s.
    ASSERT_EQ(s.size(), std::size_t(2 * r.rate)); // exactly the two beats
    float early = 0;
    // The loop opens with a rest, so only the wrapped release can sound in this first tenth of a
    // second.
    for (int i = 0; i < r.rate / 10; ++i) early = std::max(early, std::abs(s[i]));
    EXPECT_GT(early, 0.3f); // the release of the last note sounds at the top of the loop
}

} // namespace
} // namespace yb::synth
