// Sound from Ogg files costs only what is heard: a long clip streams through a small buffer
// and sounds exactly as if decoded whole; mixing into nothing decodes nothing.
#include "audio_support.h"
#include "engine/audio/mixer.h"
#include "ogg_fixture.h"

#include <gtest/gtest.h>

namespace yb::test {
namespace {

std::shared_ptr<AudioClip> clipOf(const std::vector<std::uint8_t>& ogg) { return decodeClip(ogg, "piece"); }

// What the mixer gives for `frames` frames of its one voice.
std::vector<float> mixed(Mixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames);
    m.mix(out.data(), frames);
    return out;
}

// The left side of `out` against the clip decoded whole, from clip frame `from` on.
void expectClipAt(const std::vector<float>& out, const AudioClip& whole, std::size_t from, const char* what) {
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], whole.samples()[(from + i) % whole.frames()]) << what << " frame " << i;
    }
}

TEST(Stream, LongClipsStreamAndSoundAsIfDecodedWhole) {
    const auto ogg = oggSine(1, kMixRate, 6 * kMixRate);
    auto streamed = clipOf(ogg);
    auto whole = clipOf(ogg);
    ASSERT_TRUE(streamed && whole);
    EXPECT_TRUE(streamed->streamed());
    EXPECT_EQ(streamed->frames(), std::size_t(6 * kMixRate)); // known from the headers
    EXPECT_FALSE(clipOf(oggSine(1, kMixRate, kMixRate))->streamed());
    EXPECT_FALSE(clipOf(oggSine(1, 24000, 6 * 24000))->streamed()); // other rates are decoded whole

    Mixer m;
    auto v = m.addVoice();
    m.setClip(v, streamed);
    m.setLoop(v, true);
    m.play(v);
    m.decodeAhead();
    expectClipAt(mixed(m, 20000), *whole, 0, "from the start");
    expectClipAt(mixed(m, 3000), *whole, 20000, "on without decodeAhead");
    m.setPosition(v, 4.0);
    expectClipAt(mixed(m, 1000), *whole, 4 * kMixRate, "after a jump");
    m.setPosition(v, 5.9);
    m.decodeAhead();
    expectClipAt(mixed(m, 10000), *whole, std::size_t(5.9 * kMixRate), "across the loop");
    m.setMuted(true);
    mixed(m, kMixRate);
    m.setMuted(false);
    expectClipAt(mixed(m, 1000), *whole, std::size_t(5.9 * kMixRate) + 10000 + kMixRate - 6 * kMixRate, "after a mute");
}

// Damage deep in a file shows only when its sound is decoded, so a run that hears nothing
// (headless: mixing into nothing) decodes nothing: positions still move and clips still end.
TEST(Stream, MixingIntoNothingDecodesNothing) {
    for (double seconds : {3.0, 8.0}) { // decoded whole, and streamed
        auto ogg = oggSine(1, kMixRate, long(seconds * kMixRate));
        ogg[ogg.size() * 3 / 4] ^= 0x40;
        ErrorCapture log;
        Mixer m;
        auto v = m.addVoice();
        auto clip = clipOf(ogg);
        ASSERT_TRUE(clip) << seconds;
        m.setClip(v, clip);
        m.play(v);
        m.playOneShot(v, clip, 1.0f);
        m.mix(nullptr, clip->frames() - 1);
        EXPECT_TRUE(m.isPlaying(v)) << seconds;
        EXPECT_TRUE(log.errors.empty()) << seconds;
        m.mix(nullptr, 1);
        EXPECT_FALSE(m.isPlaying(v)) << seconds;

        m.play(v);
        m.decodeAhead();
        mixed(m, clip->frames());
        m.decodeAhead(); // where damage found while mixing is told
        ASSERT_EQ(log.errors.size(), 1u) << seconds << " " << clip->frames();
        EXPECT_NE(log.errors[0].find("Audio clip piece: broken Ogg Vorbis data"), std::string::npos) << log.errors[0];
    }
}

} // namespace
} // namespace yb::test
