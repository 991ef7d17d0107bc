/*
 * Plays silent clips through a headless audio backend and checks how the sound manager starts,
 * pauses and resumes its music, mutes the listener and plays one-shots. Time passes only through
 * run(), which steps the world at 60 frames a second, so positions and volumes can be compared
 * with the seconds that went by. The backend must exist before the manager comes to life, because
 * the music starts at that moment.
 */
#include "shell/sound_manager.h"

#include "engine/audio/backend.h"
#include "shell/register.h"
#include "toolkit/one_shot_sound.h"
#include "toolkit/tweens.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// A minute of silence at the mixer's rate: long enough for any position these tests reach.
Res<AudioClip> piece(const char* name) {
    std::vector<float> samples(static_cast<std::size_t>(kMixRate) * 60, 0.0f);
    auto clip = std::make_shared<AudioClip>(1, kMixRate, samples);
    // The path tells the two pieces apart when a test asks which one is playing.
    clip->setPath(name);
    return Res<AudioClip>(clip);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = std::make_unique<HeadlessAudio>(world);
        auto& object = world.createObject("SoundManager", nullptr, false);
        source = &object.addComponent<AudioSource>();
        // With this off, a source that plays was started by the manager.
        source->setPlayOnAwake(false);
        manager = &object.addComponent<SoundManager>();
        manager->m_audioSource = source;
        manager->m_arMusic = {piece("a"), piece("b")};
        world.bringToLife(object);
    }
    void TearDown() override { audio.reset(); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below 156 still gives 156
        // frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            world.frame(1.0f / 60.0f);
    }

    World world;
    std::unique_ptr<HeadlessAudio> audio;
    AudioSource* source = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, MusicStartsAtCreationAndResumeBeforeAPauseChangesNothing) {
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(manager, SoundManager::instance());
    run(1.0);
    const float before = source->time();
    manager->resumeDefaultMusic(5.0f);
    EXPECT_FLOAT_EQ(before, source->time());
    EXPECT_FLOAT_EQ(1.0f, source->volume());
}

TEST_F(SoundManagerTest, ResumeFadesTheSamePieceInFromWhereItPaused) {
    source->setTime(37.2f);
    const std::string playing = source->clip()->path();
    manager->pauseDefaultMusic();
    EXPECT_FALSE(source->isPlaying());
    // The fade has to advance although game time stands still.
    world.setTimeScale(0); // a finished game: real time still runs
    run(2.0);
    manager->resumeDefaultMusic(5.0f);
    EXPECT_EQ(playing, source->clip()->path());
    EXPECT_NEAR(37.2f, source->time(), 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, source->volume());
    run(2.5);
    EXPECT_NEAR(0.5f, source->volume(), 0.02f) << "half way along the ease-in-out";
    // Together 5.1 seconds, just past the end of the 5 second fade.
    run(2.6);
    EXPECT_FLOAT_EQ(1.0f, source->volume());
    EXPECT_TRUE(manager->m_bPaused) << "later resumes restart the remembered piece again";
}

TEST_F(SoundManagerTest, AResumeDuringAFadeStartsOneFadeAndTheOldOneStops) {
    manager->pauseDefaultMusic();
    manager->resumeDefaultMusic(4.0f);
    run(3.0); // the first fade is near its end
    manager->pauseDefaultMusic();
    manager->resumeDefaultMusic(4.0f);
    EXPECT_EQ(manager->runningRoutines(), 1);
    run(1.0);
    // One of four seconds has passed, so an eased volume is still low. The first fade, had it kept
    // running, would have reached full volume by now.
    EXPECT_LT(source->volume(), 0.3f) << "the second fade starts again from silence";
    run(3.5);
    EXPECT_FLOAT_EQ(1.0f, source->volume());
    EXPECT_EQ(manager->runningRoutines(), 0);

    manager->pauseDefaultMusic();
    manager->resumeDefaultMusic(4.0f);
    manager->resumeDefaultMusic(0.0f); // at once: no fade left to turn it down again
    run(1.0);
    EXPECT_FLOAT_EQ(1.0f, source->volume());
}

// The toggle returns whether sound is on afterwards: false when it has just muted, true when it
// has unmuted.
TEST_F(SoundManagerTest, MuteTogglesTheListener) {
    EXPECT_FALSE(manager->bMuted());
    EXPECT_FALSE(manager->bToggleMute());
    EXPECT_TRUE(manager->bMuted());
    EXPECT_TRUE(manager->bToggleMute());
    EXPECT_FALSE(manager->bMuted());
}

TEST_F(SoundManagerTest, ToolkitOneShotsPlayThroughTheManagersSource) {
    registerShellComponents();
    source->stop(); // silence apart from the one-shot
    auto& juice = world.createObject("bell").addComponent<JuiceTween>();
    const std::vector<float> tone(64, 0.5f);
    juice.m_audioClip = Res<AudioClip>(std::make_shared<AudioClip>(1, kMixRate, tone));
    juice.playSound();
    // Room for 16 frames of two interleaved channels, so out[0] and out[1] are both sides of the
    // first frame.
    std::vector<float> out(2 * 16, 0.0f);
    world.service<AudioListener>().mixer()->mix(out.data(), 16);
    EXPECT_GT(std::abs(out[0]) + std::abs(out[1]), 0.4f) << "the one-shot is heard";
    // The player is set globally, so it is cleared before this test's manager goes away.
    setOneShotPlayer(nullptr);
}

} // namespace
} // namespace yb
