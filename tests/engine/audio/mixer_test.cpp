/*
 * Drives a Mixer by hand, without a device: a test sets up voices, asks for an exact number of
 * frames and checks the samples and positions that result. Positions move by the frames mixed, so
 * they can be worked out exactly. Output is interleaved stereo, which puts the left side of frame
 * n at out[2 * n]. Constant clips make levels easy to add up, while ramp clips show which clip
 * frame was heard. Later tests cover stale voice ids, the freeing of clips by collect() and a
 * mixing loop that must not allocate.
 */
#include "audio_support.h"
#include "engine/audio/mixer.h"
#include "support/counting_new.h"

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
    // Half a second of frames, so the position must read 0.5 although nothing is heard.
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
    // The one-shot's own scale makes it 0.5 * 0.5 = 0.25, and the voice's volume then applies to
    // clip and one-shot together: 0.8 * (0.25 + 0.25) = 0.4.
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
    // 2500 frames over a 1000-frame clip wrap twice and leave the position at frame 500.
    auto out = mixFrames(m, 2500);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.999f);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f); // the wrap: sample 0 again
    EXPECT_FLOAT_EQ(out[2 * 1001], 0.001f);
    EXPECT_DOUBLE_EQ(m.position(v), 500.0 / kMixRate);

    // Turning the loop off keeps the position, so 500 frames remain: output frame 499 is the
    // clip's last sample and the rest is silence.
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
    // 4800 frames are 0.1 s, which takes the position from 0.25 to 0.35.
    mixFrames(m, 4800);
    EXPECT_DOUBLE_EQ(m.position(v), 0.35);
    m.play(v); // already playing: from the start
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);

    // The clip has 48000 frames, so its end is at 1.0 s.
    m.setPosition(v, 5.0); // past the end: clamped
    EXPECT_DOUBLE_EQ(m.position(v), 1.0);
    m.setPosition(v, -1.0);
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);

    mixFrames(m, 4800);
    m.stop(v);
    EXPECT_FALSE(m.isPlaying(v));
    EXPECT_DOUBLE_EQ(m.position(v), 0.0);

    m.play(v);
    // Moves the voice off the start, so that the rewind by setClip can be seen.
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
    // Voice a alone gives 0.25; with b still sounding it would be 0.75.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

// A voice's slot is reused by the next voice, but the old id must reach nothing.
TEST(Mixer, AnIdOfARemovedVoiceNeverReachesTheVoiceInItsPlace) {
    Mixer m;
    auto old = m.addVoice();
    m.removeVoice(old);
    auto now = m.addVoice();
    ASSERT_NE(old, now);
    m.setClip(now, constantClip(1, 0.5f));
    m.play(now);
    for (int i = 0; i < 3; ++i) { // it stays dead through more reuses of the slot
        // Each call with the dead id would show if it reached the live voice: volume 0 or a pause
        // would silence it, the seek would put it at 0.5 s, the one-shot would raise the level to
        // 0.75 and the removal would end it.
        m.setVolume(old, 0.0f);
        m.pause(old);
        m.setPosition(old, 0.5);
        m.playOneShot(old, constantClip(1, 0.25f), 1.0f);
        m.removeVoice(old);
        EXPECT_FALSE(m.isPlaying(old));
        EXPECT_EQ(m.position(old), 0.0);
        EXPECT_TRUE(m.isPlaying(now));
        EXPECT_LT(m.position(now), 0.1);
        EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.5f);
        auto other = m.addVoice();
        m.removeVoice(other);
        EXPECT_NE(other, old);
        EXPECT_NE(other, now);
        // The next pass tries the id that died last, after one more reuse.
        old = other;
    }
}

// A removed voice's one-shots end with it, but their clips are freed by collect() on the game
// thread, never by the mixing.
TEST(Mixer, ARemovedVoicesOneShotsEndWithItAndAreFreedByCollect) {
    Mixer m;
    auto gone = m.addVoice(), kept = m.addVoice();
    auto shot = constantClip(1, 0.25f);
    // Watches the clip without owning it. The test's own reference is moved away in the next call,
    // so the watch expires when the mixer lets go.
    std::weak_ptr<const AudioClip> watch = shot;
    m.playOneShot(gone, std::move(shot), 1.0f);
    m.playOneShot(kept, constantClip(1, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.75f);
    m.removeVoice(gone);
    auto next = m.addVoice(); // in the removed voice's slot
    // If the removed voice's one-shot were still tied to the slot, it would now sound at double
    // level and the sum would be 1.0, not 0.5.
    m.setVolume(next, 2.0f);
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.5f);
    EXPECT_FALSE(watch.expired());
    m.collect();
    EXPECT_TRUE(watch.expired());
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.5f);
}

TEST(Mixer, VoicesAndOneShotsComingAndGoingAllocateNothing) {
    auto clip = constantClip(0.1, 0.01f);
    auto shot = constantClip(0.01, 0.01f);
    std::vector<Mixer::VoiceId> voices;
    // Reserved ahead so that push_back in the counted part does not allocate. The clips and the
    // output buffer are made before the count starts for the same reason.
    voices.reserve(Mixer::kVoicesAhead);
    std::vector<float> out(2 * 256);
    Mixer m;
    const auto before = allocationsSoFar();
    for (int round = 0; round < 3; ++round) {
        while (voices.size() < Mixer::kVoicesAhead) {
            voices.push_back(m.addVoice());
            m.setClip(voices.back(), clip);
            m.play(voices.back());
        }
        // The step of 5 spreads the one-shots over different voices.
        for (std::size_t i = 0; i < Mixer::kOneShotsAhead; ++i) m.playOneShot(voices[i * 5 % voices.size()], shot, 1.0f);
        m.mix(out.data(), 256);
        m.decodeAhead();
        // The bound shrinks as voices are popped, so about a third go: 12 voices would become 8.
        // They leave from the back, which keeps voices.front() alive for the last check.
        for (std::size_t i = 0; i < voices.size() / 2; ++i) {
            m.removeVoice(voices.back());
            voices.pop_back();
        }
        // With the first mix this makes 512 frames, more than the 480 of a one-shot, so the
        // round's one-shots have ended when collect() runs.
        m.mix(out.data(), 256);
        m.collect();
    }
    EXPECT_EQ(allocationsSoFar() - before, 0u);
    // Three rounds mix 1536 frames, well inside the 4800-frame clip.
    EXPECT_TRUE(m.isPlaying(voices.front()));
}

TEST(Mixer, StereoClipsKeepTheirSides) {
    std::vector<float> lr{0.1f, -0.2f, 0.3f, -0.4f};
    Mixer m;
    auto v = m.addVoice();
    m.setClip(v, std::make_shared<AudioClip>(2, kMixRate, lr));
    m.play(v);
    auto out = mixFrames(m, 3);
    // The clip has two frames, so the third is silence.
    EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0.0f, 0.0f}));
}

} // namespace
} // namespace yb::test
