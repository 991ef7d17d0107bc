#include "audio_support.h"
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace yb::test {
namespace {

std::vector<float> mixFrames(Mixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames);
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, MuteSilencesTheOutputWhilePositionsMove) {
    Mixer m;
    auto v = m.addVoice();
    m.setClip(v, constantClip(2, 0.5f));
    m.play(v);
    m.setMuted(true);
    auto out = mixFrames(m, kMixRate / 2);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
    EXPECT_DOUBLE_EQ(m.position(v), 0.5);
    EXPECT_TRUE(m.isPlaying(v));

    m.setMuted(false);
    out = mixFrames(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f); // a mono clip sounds on both sides
}

TEST(Mixer, OneShotsMixOverTheClipAndEndByThemselves) {
    Mixer m;
    auto v = m.addVoice();
    m.setClip(v, constantClip(1, 0.25f));
    m.setVolume(v, 0.8f);
    m.play(v);
    m.playOneShot(v, constantClip(0.01, 0.5f), 0.5f); // 480 frames
    auto out = mixFrames(m, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.8f * (0.25f + 0.25f));
    EXPECT_FLOAT_EQ(out[2 * 479], 0.8f * (0.25f + 0.25f));
    EXPECT_FLOAT_EQ(out[2 * 480], 0.8f * 0.25f);

    // A paused voice still plays one-shots; its own clip stays put.
    m.pause(v);
    m.playOneShot(v, constantClip(0.01, 0.5f), 1.0f);
    out = mixFrames(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.8f * 0.5f);
    EXPECT_DOUBLE_EQ(m.position(v), 1000.0 / kMixRate);
}

TEST(Mixer, LoopWrapsToTheStartAndAClipThatEndsStopsAndRewinds) {
    Mixer m;
    auto v = m.addVoice();
    m.setClip(v, rampClip(1000));
    m.setLoop(v, true);
    m.play(v);
    auto out = mixFrames(m, 2500);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.999f);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f); // the wrap: sample 0 again
    EXPECT_FLOAT_EQ(out[2 * 1001], 0.001f);
    EXPECT_DOUBLE_EQ(m.position(v), 500.0 / kMixRate);

    m.setLoop(v, false);
    out = mixFrames(m, 1000);
    EXPECT_FLOAT_EQ(out[2 * 499], 0.999f);
    EXPECT_FLOAT_EQ(out[2 * 500], 0.0f);
    EXPECT_FALSE(m.isPlaying(v));
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);
}

TEST(Mixer, PlayPauseStopAndClipChanges) {
    Mixer m;
    auto v = m.addVoice();
    m.play(v); // no clip: nothing to play
    EXPECT_FALSE(m.isPlaying(v));

    m.setClip(v, rampClip(48000));
    m.setPosition(v, 0.25);
    m.play(v); // from the position set while stopped
    mixFrames(m, 4800);
    EXPECT_DOUBLE_EQ(m.position(v), 0.35);
    m.play(v); // already playing: from the start
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);

    m.setPosition(v, 5.0); // past the end: clamped
    EXPECT_DOUBLE_EQ(m.position(v), 1.0);
    m.setPosition(v, -1.0);
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);

    mixFrames(m, 4800);
    m.stop(v);
    EXPECT_FALSE(m.isPlaying(v));
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);

    m.play(v);
    mixFrames(m, 4800);
    m.setClip(v, rampClip(48000)); // a new clip stops and rewinds
    EXPECT_FALSE(m.isPlaying(v));
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);
}

TEST(Mixer, RemovedVoicesFallSilentAndUnknownIdsAreIgnored) {
    Mixer m;
    auto a = m.addVoice(), b = m.addVoice();
    m.setClip(a, constantClip(1, 0.25f));
    m.setClip(b, constantClip(1, 0.5f));
    m.play(a);
    m.play(b);
    m.removeVoice(b);
    m.play(b);
    EXPECT_FALSE(m.isPlaying(b));
    auto out = mixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(Mixer, StereoClipsKeepTheirSides) {
    std::vector<float> lr{0.1f, -0.2f, 0.3f, -0.4f};
    Mixer m;
    auto v = m.addVoice();
    m.setClip(v, std::make_shared<AudioClip>(2, kMixRate, lr));
    m.play(v);
    auto out = mixFrames(m, 3);
    EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0.0f, 0.0f}));
}

} // namespace
} // namespace yb::test
