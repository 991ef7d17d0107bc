/*
 * Checks the state machine under the game modes: Start, Running, Paused and Finished, the time
 * scale that goes with them, and the shared pointer to the current mode. Pausing acts within the
 * call, while resuming is scheduled and completes in a later frame, so tests of a resume have to
 * let time pass. Some calls are qualified with GameMode:: to reach the base behaviour past the
 * overrides of the derived modes. Loops destroy each mode before making the next, because the
 * latest one created becomes the current one.
 */
#include "support/game_scene_test.h"

#include "engine/platform/headless.h"
#include "toolkit/game_state.h"

namespace yb {
namespace {

using test::CountingMode;

class GameModeTest : public test::GameSceneTest {};

// A sibling of CountingMode under the same base. No object of it is made; it serves as a type that
// the lookup of the current mode must not match.
class OtherMode : public GameModeHighscore {
    YB_COMPONENT(OtherMode)
};

TEST_F(GameModeTest, ASceneStartsFrozenInStartWithTheScreenKeptAwake) {
    // Installed before the game is made, because creating the mode already changes the sleep
    // timeout. The world owns the platform, and the reference is kept to read the setting back.
    auto& platform = static_cast<HeadlessPlatform&>(world.setService<Platform>(std::make_unique<HeadlessPlatform>()));
    auto& mode = makeGame();
    EXPECT_EQ(GameState::Start, mode.eGameMode());
    EXPECT_TRUE(mode.bPaused());
    EXPECT_EQ(0.0f, timeScale());
    EXPECT_EQ(&mode, GameMode::instance.get());
    EXPECT_EQ(SleepTimeout::NeverSleep, platform.sleepTimeout());
    // The qualified name bypasses virtual dispatch and runs the base version.
    mode.GameMode::buttonFinishGame();
    EXPECT_EQ(SleepTimeout::SystemSetting, platform.sleepTimeout());
}

TEST_F(GameModeTest, ToolkitBehavioursSeeThePauseState) {
    EXPECT_FALSE(gameIsPaused(world)) << "no game mode: nothing is paused";
    auto& mode = makeGame();
    EXPECT_TRUE(gameIsPaused(world)) << "before the start";
    mode.buttonStartGame();
    EXPECT_FALSE(gameIsPaused(world));
    world.destroy(mode.object());
    EXPECT_FALSE(gameIsPaused(world)) << "a destroyed game mode pauses nothing";
}

TEST_F(GameModeTest, TheLastGameModeCreatedIsTheCurrentOne) {
    makeGame();
    auto& second = makeGame();
    EXPECT_EQ(&second, GameMode::instance.get());
    EXPECT_EQ(&second, GameMode::current<CountingMode>());
    EXPECT_EQ(&second, GameMode::current<GameModeHighscore>()) << "a base of the current mode";
    EXPECT_EQ(nullptr, GameMode::current<OtherMode>()) << "another kind of mode";
    world.destroy(second.object());
    // The first mode still exists, yet the pointer does not fall back to it.
    EXPECT_FALSE(GameMode::instance) << "a destroyed game mode reads as absent";
    EXPECT_EQ(nullptr, GameMode::current<CountingMode>());
}

TEST_F(GameModeTest, EachStateCallsItsOwnHookEveryFrameWhateverTheTimeScale) {
    struct Case {
        GameState state;
        // A pointer to member lets each row name the counter that has to move.
        int CountingMode::*hook;
    };
    for (const Case c : {Case{GameState::Start, &CountingMode::starts}, Case{GameState::Running, &CountingMode::games},
                         Case{GameState::Finished, &CountingMode::finishes},
                         Case{GameState::Paused, &CountingMode::pauses}}) {
        auto& mode = makeGame();
        mode.setFTimeRemaining(45.0f); // no finish on the first running frame
        mode.setEGameMode(c.state);
        // Frozen after the state is set, so the hooks are seen to run without any scaled time
        // passing.
        world.setTimeScale(0.0f);
        run(0.05);
        EXPECT_EQ(3, mode.*c.hook) << enumNames(c.state)[static_cast<int>(c.state)];
        // 0.05 seconds are three frames of 1/60. With the sum also at 3, none of the other hooks
        // can have run.
        EXPECT_EQ(3, mode.starts + mode.games + mode.finishes + mode.pauses);
        world.destroy(mode.object());
    }
}

TEST_F(GameModeTest, StartingRunsInitGameOnceFromAnyStateButRunning) {
    for (GameState from : {GameState::Start, GameState::Paused, GameState::Finished}) {
        auto& mode = makeGame();
        mode.setEGameMode(from);
        mode.buttonStartGame();
        EXPECT_EQ(GameState::Running, mode.eGameMode());
        EXPECT_EQ(1.0f, timeScale());
        mode.buttonStartGame();
        // The count is read after both presses, so it covers the accepted start and the ignored
        // one.
        EXPECT_EQ(1, mode.inits) << "a second start while running does nothing";
        world.destroy(mode.object());
    }
}

TEST_F(GameModeTest, APauseRequestTogglesWithinTheCall) {
    struct Case {
        GameState from;
        float scale;
        GameState toggleAfter;
    };
    for (const Case c : {Case{GameState::Running, 1.0f, GameState::Running}, Case{GameState::Start, 0.0f, GameState::Start}}) {
        auto& mode = makeGame();
        mode.setEGameMode(c.from);
        world.setTimeScale(c.scale);
        // True means that the pause took hold at once. The half second passed in does not hold it
        // back; it matters for a resume.
        EXPECT_TRUE(mode.bTogglePause(0.5f));
        EXPECT_EQ(GameState::Paused, mode.eGameMode());
        EXPECT_EQ(0.0f, timeScale());
        // While paused, these two fields remember the state and time scale to return to. A pause
        // taken in Start therefore leads back to a frozen Start, not into a running game.
        EXPECT_EQ(c.toggleAfter, mode.m_eStateToggle);
        EXPECT_EQ(c.scale, mode.m_fTimeScaleToggle);
        world.destroy(mode.object());
    }
}

TEST_F(GameModeTest, AResumeWaitsForItsDelayInRealTime) {
    auto& mode = makeGame();
    mode.buttonStartGame();
    ASSERT_TRUE(mode.bTogglePause(0.5f));
    // This second call only schedules the resume, hence false. The state is still Paused after
    // 0.45 seconds and changes by 0.55.
    EXPECT_FALSE(mode.bTogglePause(0.5f));
    run(0.45);
    EXPECT_EQ(GameState::Paused, mode.eGameMode()) << "real time runs while the scene is frozen";
    EXPECT_EQ(0.0f, timeScale());
    run(0.1);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    EXPECT_EQ(1.0f, timeScale());
    // The resume swaps the values, so the fields now hold what was just left: Paused and time
    // scale 0.
    EXPECT_EQ(GameState::Paused, mode.m_eStateToggle);
    EXPECT_EQ(0.0f, mode.m_fTimeScaleToggle);
}

// Two taps on "Resume" used to toggle twice and leave the game paused with no panel on screen.
TEST_F(GameModeTest, ASecondResumeWithinTheDelayIsIgnoredAndTheGameRuns) {
    auto& mode = makeGame();
    mode.buttonStartGame();
    mode.bTogglePause(0.5f);
    EXPECT_FALSE(mode.bTogglePause(0.5f));
    run(0.1);
    EXPECT_FALSE(mode.bTogglePause(0.5f)) << "still paused: a second resume";
    // Now 0.55 seconds after the first request but just 0.45 after the second. Had the second one
    // restarted the delay, the game would still be paused here.
    run(0.45);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    run(1.0);
    EXPECT_EQ(GameState::Running, mode.eGameMode()) << "nothing pauses it again";
    EXPECT_EQ(1.0f, timeScale());
    EXPECT_TRUE(mode.bTogglePause(0.5f)) << "a later pause works as ever";
}

TEST_F(GameModeTest, AFinishedGameIsNeverPaused) {
    auto& mode = makeGame();
    mode.buttonStartGame();
    mode.bTogglePause(0.5f);
    EXPECT_FALSE(mode.bTogglePause(0.5f)); // a resume under way when the round ends
    mode.setEGameMode(GameState::Finished);
    // Long enough for the scheduled resume to come due. It must not bring the finished round back
    // to Running.
    run(1.0);
    EXPECT_EQ(GameState::Finished, mode.eGameMode());
    // Finished refuses a pause request outright, even with no delay.
    EXPECT_FALSE(mode.bTogglePause(0.0f));
    run(0.1);
    EXPECT_EQ(GameState::Finished, mode.eGameMode());
}

TEST_F(GameModeTest, TheBaseFinishReloadsTheCurrentSceneFromAnyState) {
    for (GameState from : {GameState::Start, GameState::Running, GameState::Finished, GameState::Paused}) {
        auto& mode = makeGame();
        mode.setEGameMode(from);
        // Set back on each pass, so that each state has to bring about a load of its own.
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        mode.GameMode::buttonFinishGame();
        EXPECT_TRUE(loadsScene("game_test")) << static_cast<int>(from);
        world.destroy(mode.object());
    }
}

TEST_F(GameModeTest, FinishingFreezesWithoutChangingTheStateInTheBase) {
    auto& mode = makeGame();
    mode.buttonStartGame();
    // The base version just stops time. Moving on to Finished is left to the derived modes.
    mode.GameMode::finishGame();
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    EXPECT_EQ(0.0f, timeScale());
}

} // namespace
} // namespace yb
