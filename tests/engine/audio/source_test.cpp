/*
 * Tests AudioSource as a component in a World, with HeadlessAudio moving the positions as
 * world.frame is stepped by hand. The fixture builds sources on objects of their own and runs
 * whole numbers of frames, so expected times follow from frame counts. Where a level matters, the
 * test takes the listener's mixer and mixes a few frames itself.
 */
#include "audio_support.h"
#include "engine/audio/backend.h"
#include "engine/audio/source.h"
#include "engine/core/world.h"
#include "support/counting_new.h"

#include <gtest/gtest.h>

namespace yb::test {
namespace {

// One step is 800 frames at the 48000 Hz mixer rate, a whole number, so these tests add no
// rounding of their own.
constexpr float kDt = 1.0f / 60.0f;

struct AudioWorld : ::testing::Test {
    World world;
    // Declared after the world it refers to, so it is destroyed first.
    HeadlessAudio backend{world};

    AudioSource& source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false, Transform* parent = nullptr) {
        auto s = std::make_shared<AudioSource>();
        // Set before attach(): attaching to an active object can start the source at once, and it
        // must have its flag and clip by then.
        s->setPlayOnAwake(playOnAwake);
        s->setClip(Res<AudioClip>(std::move(clip)));
        // Taken before the pointer is moved into the object, which keeps the source alive from
        // then on.
        AudioSource& ref = *s;
        world.createObject("speaker", parent).attach(std::move(s));
        return ref;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.frame(kDt);
    }
};

TEST_F(AudioWorld, PausedAt37Point2SecondsResumesThere) {
    AudioSource& s = source(constantClip(60, 0.1f));
    s.play();
    run(2232); // 37.2 s of 1/60 s frames
    ASSERT_FLOAT_EQ(s.time(), 37.2f);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // Five seconds of frames that must not move a paused source.
    run(300);
    EXPECT_FLOAT_EQ(s.time(), 37.2f);

    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 37.2f);
    run(60);
    EXPECT_FLOAT_EQ(s.time(), 38.2f);
}

TEST_F(AudioWorld, ResumingAnotherClipAtARememberedPosition) {
    // What the menu music does after a game: set the clip, seek, play.
    AudioSource& s = source(constantClip(1, 0.1f));
    s.play();
    // Gives the old clip a position, so that the reset by setClip shows.
    run(10);
    s.setClip(Res<AudioClip>(constantClip(60, 0.1f)));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.setTime(37.2f);
    s.play();
    run(30);
    EXPECT_FLOAT_EQ(s.time(), 37.7f);
}

TEST_F(AudioWorld, ListenerPauseMutesButPositionsKeepMoving) {
    AudioSource& s = source(constantClip(10, 0.5f));
    s.play();
    auto& listener = world.service<AudioListener>();
    listener.setPaused(true);
    EXPECT_TRUE(listener.isPaused());
    run(60);
    EXPECT_FLOAT_EQ(s.time(), 1.0f);
    std::vector<float> out(256);
    listener.mixer()->mix(out.data(), 128);
    EXPECT_EQ(out, std::vector<float>(256, 0.0f));
    listener.setPaused(false);
    listener.mixer()->mix(out.data(), 128);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}

TEST_F(AudioWorld, PositionsFollowRealTimeNotTheTimeScale) {
    AudioSource& s = source(constantClip(10, 0.1f));
    s.play();
    world.setTimeScale(0);
    run(90);
    EXPECT_FLOAT_EQ(s.time(), 1.5f);
}

TEST_F(AudioWorld, OddFrameStepsLoseNoTime) {
    AudioSource& s = source(constantClip(20, 0.1f));
    s.play();
    // Dropping the fraction at each step would lose 0.714 * 700, about 500 mixer frames; the check
    // allows two.
    for (int i = 0; i < 700; ++i) world.frame(1.0f / 70.0f); // 685.714... mixer frames a step
    EXPECT_NEAR(s.time(), 10.0f, 2.0f / kMixRate);
}

TEST_F(AudioWorld, PlayOnAwakeStartsAtActivationAndDeactivationStops) {
    AudioSource& s = source(constantClip(10, 0.1f), true);
    SceneObject& o = s.object();
    EXPECT_TRUE(s.isPlaying());
    run(30);
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Deactivation rewinds as stop() does, rather than holding the place as pause() does.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioWorld, VolumeAndOneShotsReachTheMixer) {
    AudioSource& s = source(constantClip(10, 0.5f));
    s.setVolume(0.5f);
    s.playOneShot(Res<AudioClip>(constantClip(1, 0.4f)), 0.5f);
    s.playOneShot(Res<AudioClip>{}, 1.0f); // no clip: nothing
    std::vector<float> out(2);
    world.service<AudioListener>().mixer()->mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.4f * 0.5f); // the source itself is stopped
}

TEST_F(AudioWorld, ACloneGetsItsOwnVoice) {
    AudioSource& s = source(constantClip(10, 0.1f));
    s.setLoop(true);
    s.play();
    run(30);
    // The clone copies settings such as the loop flag but not the playback: the original is 0.5 s
    // in, the copy stands at 0.
    AudioSource& copy = world.instantiate(s);
    EXPECT_TRUE(copy.loop());
    EXPECT_FLOAT_EQ(copy.time(), 0.0f);
    copy.play();
    run(30);
    EXPECT_FLOAT_EQ(copy.time(), 0.5f);
    EXPECT_FLOAT_EQ(s.time(), 1.0f);
}

// A source made ahead (a pool's prepared clone) starts playing for the first time in play.
TEST_F(AudioWorld, ASourceMadeAheadTakesItsVoiceBeforeItPlays) {
    SceneObject& parked = world.createObject("parked");
    // Under an inactive parent the source does not start, despite its play-on-awake flag.
    parked.setActive(false);
    AudioSource& s = source(constantClip(10, 0.1f), true, &parked.transform());
    // Does the set-up work before the count begins, so that activation and the first frame after
    // it need no memory.
    world.prepare(parked);
    run(1);
    const auto before = allocationsSoFar();
    parked.setActive(true);
    run(1);
    EXPECT_EQ(allocationsSoFar() - before, 0u);
    EXPECT_TRUE(s.isPlaying());
}

} // namespace
} // namespace yb::test
