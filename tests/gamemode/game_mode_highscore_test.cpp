/*
 * Plays rounds of the highscore, staged and timed game modes frame by frame, and checks the state,
 * the time scale, the menu panels and the stored best against each other. A test usually makes a
 * mode, starts it directly or through its menu, lets time pass with run and then reads the
 * results. The score cache, the current game key and the loading state are static, so they outlive
 * the objects of a round. Tests that play several rounds in one world therefore reset what they
 * depend on and destroy both the mode and its menu before the next round.
 */
#include "support/game_scene_test.h"

#include "engine/audio/backend.h"
#include "gamemode/menu_game_scores.h"

namespace yb {
namespace {

using test::CountingMode;

class HighscoreTest : public test::GameSceneTest {
protected:
    // An unset label yields a marker text, so a missing label shows up as a failed comparison
    // instead of a null access.
    static std::string text(const Ref<UiLabel>& label) { return label ? label->text() : "<no label>"; }
};

TEST_F(HighscoreTest, CreationClonesTheMenuFillsTheTutorialAndShowsScoreZero) {
    // Preset to another game, so that finding Whack below proves that creation sets the key.
    MenuGameScores::s_eKeyCurrent = GameKey::Drop;
    auto& mode = makeGame();
    ASSERT_TRUE(mode.m_menu);
    EXPECT_EQ(GameKey::Whack, MenuGameScores::s_eKeyCurrent);
    EXPECT_EQ("0", text(mode.m_menu->m_labelScore));
    EXPECT_EQ("Whack (en)", text(mode.m_menu->m_tutorial->m_labelTitle));
    EXPECT_TRUE(shown(mode.m_menu->m_panelStart));
    for (auto* panel : {&mode.m_menu->m_panelPause, &mode.m_menu->m_panelNewHighscore, &mode.m_menu->m_panelNoHighscore,
                        &mode.m_menu->m_panelSkip, &mode.m_menu->m_panelFBError})
        EXPECT_FALSE(shown(*panel));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HighscoreTest, TheStartButtonStartsPlayOnceThePanelHasSlidAway) {
    auto& mode = makeGame();
    mode.m_menu->startGame();
    const float delay = mode.m_menu->m_panelStart->fDelay();
    ASSERT_GT(delay, 0.0f);
    // Stops 0.05 seconds short of the panel's delay, where the mode must still be in Start. The
    // next 0.1 seconds end 0.05 past it. The margins are wider than a frame, so rounding to whole
    // frames cannot blur the result.
    run(delay - 0.05);
    EXPECT_EQ(GameState::Start, mode.eGameMode());
    run(0.1);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    EXPECT_EQ(1.0f, timeScale());
    EXPECT_FALSE(shown(mode.m_menu->m_panelStart));
}

TEST_F(HighscoreTest, TheTimeLabelCountsWholeSecondsRoundedUp) {
    auto& mode = makeGame();
    mode.buttonStartGame();
    EXPECT_EQ(45.0f, mode.fTimeRemaining());
    EXPECT_EQ("45", text(mode.m_menu->m_labelTime));
    // After 0.9 seconds 44.1 remain, which rounds up to 45. After 0.2 more it is 43.9, which shows
    // as 44. Rounding down or to the nearest would already show 44 here.
    run(0.9);
    EXPECT_EQ("45", text(mode.m_menu->m_labelTime));
    run(0.2);
    EXPECT_EQ("44", text(mode.m_menu->m_labelTime));
    // The remaining time can be set slightly below zero, and the label must then read a plain 0
    // without a minus sign.
    mode.setFTimeRemaining(-0.01f);
    EXPECT_EQ("0", text(mode.m_menu->m_labelTime));
    // 22.5 is half of the 45 seconds the round began with, hence 0.5.
    mode.setFTimeRemaining(22.5f);
    EXPECT_FLOAT_EQ(0.5f, mode.fRelativeTime());
}

TEST_F(HighscoreTest, TimeRunningOutFinishesOnceAndPicksTheResultPanel) {
    struct Case {
        int stored, score;
        bool newBest;
    };
    // Only a score strictly above the stored one is a new best: 10 against 10 is not, 11 against
    // 10 is. Zero against an empty best of 0 is not one either.
    for (const Case c : {Case{0, 0, false}, Case{10, 10, false}, Case{10, 11, true}, Case{50, 20, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", score " << c.score);
        // Both statics would otherwise carry a pending best or a requested load over from the case
        // before.
        GameScoreManager::s_iScoreCache = 0;
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        world.service<Store>().setInt("GAME_WHACK", c.stored);
        // A two second round: after 1.9 seconds it must still run, and at 2.1 it must be over.
        auto& mode = makeGame(2.0f);
        mode.buttonStartGame();
        mode.addScore(c.score);
        run(1.9);
        EXPECT_EQ(GameState::Running, mode.eGameMode());
        run(0.2);
        EXPECT_EQ(GameState::Finished, mode.eGameMode());
        EXPECT_EQ(0.0f, timeScale());
        EXPECT_EQ(c.newBest, mode.bNewScore());
        const auto& panel = c.newBest ? mode.m_menu->m_panelNewHighscore : mode.m_menu->m_panelNoHighscore;
        const auto& other = c.newBest ? mode.m_menu->m_panelNoHighscore : mode.m_menu->m_panelNewHighscore;
        const auto& label = c.newBest ? mode.m_menu->m_labelHighscore : mode.m_menu->m_labelNoHighscore;
        EXPECT_TRUE(shown(panel));
        EXPECT_FALSE(shown(other));
        EXPECT_EQ(std::to_string(c.score), text(label));
        EXPECT_EQ(c.stored, world.service<Store>().getInt("GAME_WHACK")) << "the best waits for the leaderboard";
        // The cache holds a score only while a new best is waiting to be stored, so the other
        // cases leave it at 0.
        EXPECT_EQ(c.newBest ? c.score : 0, GameScoreManager::s_iScoreCache);

        // The way on from the result panel.
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        mode.m_menu->GoToHighscore();
        EXPECT_EQ(1.0f, timeScale());
        // A new best leads on to the leaderboard, where it gets stored. Any other result plays the
        // same scene again.
        EXPECT_TRUE(loadsScene(c.newBest ? "menu_leaderboard" : "game_test"));
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "Show Ad") == lines.end()) << "no advert on this way";
        // The menu is an object of its own and does not go with the mode, so both are destroyed. A
        // mode that goes with a best still pending stores it, and the frame puts that behind us
        // before the next case writes its own stored value.
        world.destroy(mode.m_menu->object());
        world.destroy(mode.object());
        frame();
    }
}

TEST_F(HighscoreTest, AddScoreNeverGoesBelowZeroAndDrivesTheCombo) {
    struct Case {
        std::vector<int> values;
        int score;
        int combo;
    };
    // The sum is clamped at each step, not at the end: 3 then -5 gives 0, and -1 then 6 gives 6,
    // not 5. Each positive value raises the combo by one, while zero or a negative value sets it
    // back, so 2, 3, 4 ends at combo 3 and 5, 0 at combo 0.
    const Case cases[] = {
        {{3, -5}, 0, 0},
        {{2, 3, 4}, 9, 3},
        {{5, 0}, 5, 0},
        {{-1, 6}, 6, 1},
    };
    for (const Case& c : cases) {
        auto& mode = makeGame();
        // The combo sits on the mode's own object, so destroying that object at the end of the
        // case removes it too.
        auto& combo = mode.object().addComponent<Combo>();
        mode.m_combo = &combo;
        for (int v : c.values)
            mode.addScore(v);
        EXPECT_EQ(c.score, mode.iScore());
        EXPECT_EQ(c.combo, combo.iCombo());
        EXPECT_EQ(std::to_string(c.score), text(mode.m_menu->m_labelScore));
        world.destroy(mode.m_menu->object());
        world.destroy(mode.object());
    }
}

TEST_F(HighscoreTest, TheBackKeyPausesOnlyWhileRunning) {
    auto& mode = makeGame();
    auto& pause = mode.m_menu->m_panelPause;
    startThroughMenu(mode);
    pressBack();
    EXPECT_EQ(GameState::Paused, mode.eGameMode());
    EXPECT_TRUE(shown(pause));
    pressBack();
    // A resume takes effect only after a delay, so a full second passes before the check that the
    // key did not trigger one.
    run(1.0);
    EXPECT_EQ(GameState::Paused, mode.eGameMode()) << "while paused the key is not watched";

    mode.m_menu->togglePause(); // the pause panel's own button
    // Resuming waits for the pause panel to slide away. The extra 0.05 seconds carry the run past
    // that moment.
    run(pause->fDelay() + 0.05);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    EXPECT_FALSE(shown(pause));

    mode.finishGame();
    pressBack();
    EXPECT_EQ(GameState::Finished, mode.eGameMode()) << "after the finish";
    EXPECT_FALSE(shown(pause));
}

// The back key in the very frame the time runs out used to show "Paused" over "Time's up!".
TEST_F(HighscoreTest, TheBackKeyInTheFrameTheRoundEndsLeavesItFinished) {
    auto& mode = makeGame(1.0f);
    startThroughMenu(mode);
    run(1.0 - 1.0 / 60.0 - 0.5);
    // With 0.001 seconds left, less than one frame of 1/60 second, the key press and the end of
    // the round meet in the same frame. The finish has to win.
    mode.setFTimeRemaining(0.001f);
    pressBack();
    run(0.5);
    EXPECT_EQ(GameState::Finished, mode.eGameMode());
    EXPECT_FALSE(shown(mode.m_menu->m_panelPause));
    EXPECT_EQ(0.0f, timeScale());
}

TEST_F(HighscoreTest, PointsAfterTheFinishChangeNothing) {
    auto& mode = makeGame();
    startThroughMenu(mode);
    mode.addScore(12);
    mode.finishGame();
    // Neither gains nor losses count any more. If they did, 12 would become 17 and then 0, and the
    // cached best would no longer match the score on the result panel.
    mode.addScore(5);
    mode.addScore(-50);
    EXPECT_EQ(12, mode.iScore());
    EXPECT_EQ(12, GameScoreManager::s_iScoreCache);
}

// A new best left by "Calendar", a restart or the end of the program used to stay in memory.
TEST_F(HighscoreTest, ABestStillPendingIsStoredWhenTheGameGoes) {
    auto& mode = makeGame();
    startThroughMenu(mode);
    mode.addScore(430);
    mode.finishGame();
    // iGetScore reads what is stored and leaves the pending value out, so it still gives 0 here.
    EXPECT_EQ(0, GameScoreManager::iGetScore(GameKey::Whack)) << "pending while the result shows";
    world.destroy(mode.object());
    frame();
    EXPECT_EQ(430, GameScoreManager::iGetScore(GameKey::Whack));
    // The cache is emptied along with the write, so the same best cannot be applied a second time.
    EXPECT_EQ(0, GameScoreManager::s_iScoreCache);
}

// The start card used to have no way back: the player had to start, pause and leave.
TEST_F(HighscoreTest, BeforeTheStartTheBackKeyGoesBackAndAfterThePressItWaits) {
    auto& mode = makeGame<GameModeHighscore>();
    screen->m_strSceneBack = "menu_levels";
    pressBack();
    EXPECT_EQ(GameState::Start, mode.eGameMode());
    EXPECT_FALSE(shown(mode.m_menu->m_panelPause));
    // In Start there is no round to pause, so the key asks for the scene in m_strSceneBack
    // instead.
    EXPECT_EQ("menu_levels", screen->m_strLoadScene);

    LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
    // Wipes the name left by the first key press. An empty name at the end then proves that the
    // second press requested nothing.
    screen->m_strLoadScene.clear();
    mode.m_menu->startGame();
    pressBack(); // in the start card's slide-out: the start goes on
    run(0.5);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    EXPECT_TRUE(screen->m_strLoadScene.empty());
}

TEST_F(HighscoreTest, TimeStandsStillWhilePaused) {
    auto& mode = makeGame();
    startThroughMenu(mode);
    mode.m_menu->togglePause();
    const float left = mode.fTimeRemaining();
    run(2.0);
    // Exact float equality is intended: not even a fraction of a frame may be taken off while
    // paused.
    EXPECT_EQ(left, mode.fTimeRemaining());
}

TEST_F(HighscoreTest, TheMusicPausesWhereItWasAndStopsAtTheFinish) {
    HeadlessAudio backend{world};
    // A minute of constant mono signal, far longer than the few seconds played here, so the clip
    // cannot run out and pass for a pause.
    std::vector<float> samples(static_cast<std::size_t>(60 * kMixRate), 0.1f);
    // Created dormant and brought to life last, so the mode finds its menu prefab, speaker and
    // clip in place when it is created.
    auto& object = world.createObject("Game", nullptr, false);
    auto& speaker = object.addComponent<AudioSource>();
    auto& mode = object.addComponent<GameModeHighscore>();
    mode.m_menuPrefab = world.service<Resources>().load<Template>("ingame_menu");
    mode.m_audio = &speaker;
    mode.m_audioClipInGame = Res<AudioClip>(std::make_shared<AudioClip>(1, kMixRate, samples));
    world.bringToLife(object);

    mode.buttonStartGame();
    EXPECT_TRUE(speaker.isPlaying());
    run(2.0);
    mode.m_menu->togglePause();
    EXPECT_FALSE(speaker.isPlaying());
    EXPECT_NEAR(2.0f, mode.m_fAudioPosition, 0.05f);
    // One second of silence separates the outcomes: a track that ran on would be near 3 seconds
    // and a restarted one near 0, while a proper resume is near 2.
    run(1.0);
    mode.m_menu->togglePause();
    run(mode.m_menu->m_panelPause->fDelay() + 0.02);
    EXPECT_TRUE(speaker.isPlaying());
    EXPECT_NEAR(2.0f, speaker.time(), 0.1f) << "resumed where it was paused";
    mode.finishGame();
    EXPECT_FALSE(speaker.isPlaying());
}

TEST_F(HighscoreTest, StagesAdvanceAndResetInOrder) {
    // Resetables that note their resets in one shared list.
    struct Noting : Resetable {
        // Must be set before the first reset, which writes through it unchecked. The add helper
        // below does so right after creating the component.
        std::vector<std::string>* log = nullptr;
        void reset() override { log->push_back(object().name()); }
    };
    std::vector<std::string> resets;
    auto& mode = makeGame<GameModeIncreasing>();
    auto add = [&](const char* name, bool active) -> Ref<Resetable> {
        auto& o = world.createObject(name);
        o.setActive(active);
        auto& r = o.addComponent<Noting>();
        r.log = &resets;
        return Ref<Resetable>(&r);
    };
    mode.m_arDifficulties = {add("Stage 0", true), add("Stage 1", false), add("Stage 2", false)};
    mode.m_arResetable = {add("Board", true), add("Hand", true)};
    mode.buttonStartGame();
    EXPECT_EQ(0, mode.iDifficulty());

    mode.failedDifficulty();
    // A failed stage resets itself first and the shared objects after it, in list order. The whole
    // list is compared, so this also shows that starting the game reset nothing.
    EXPECT_EQ((std::vector<std::string>{"Stage 0", "Board", "Hand"}), resets);
    resets.clear();
    mode.finishedDifficulty();
    EXPECT_EQ(1, mode.iDifficulty());
    EXPECT_FALSE(mode.m_arDifficulties[0]->object().activeSelf());
    EXPECT_TRUE(mode.m_arDifficulties[1]->object().activeSelf());
    // Advancing switches the old stage off and the new one on, and resets just the shared objects.
    // The new stage itself gets no reset.
    EXPECT_EQ((std::vector<std::string>{"Board", "Hand"}), resets);

    mode.finishedDifficulty();
    // Three stages mean indices 0 to 2. The first of these two calls goes from 1 to 2, and the
    // second has nowhere to go.
    mode.finishedDifficulty(); // past the last stage: an error line, nothing moves
    EXPECT_EQ(2, mode.iDifficulty());
    EXPECT_EQ(1u, errors.size());
}

TEST_F(HighscoreTest, TheTimeFlavourShowsFourCharacters) {
    struct Case {
        float time;
        const char* text;
    };
    auto& object = world.createObject("Timer");
    auto& mode = object.addComponent<GameModeTime>();
    // The text is four characters long whatever the size: 1.5 is padded to 1.50, 100.25 is cut
    // right after its dot, and zero has no dot at all.
    for (const Case c : {Case{12.345f, "12.3"}, Case{1.5f, "1.50"}, Case{100.25f, "100."}, Case{0.0f, "0000"}}) {
        // The last case leaves the time at zero, so the half second measured after the start
        // counts from there.
        mode.m_fTime = c.time;
        EXPECT_EQ(c.text, mode.strTime());
    }
    mode.buttonStartGame();
    EXPECT_EQ(1.0f, timeScale());
    run(0.5);
    EXPECT_NEAR(0.5f, mode.m_fTime, 1e-4f);
    mode.finishGame();
    EXPECT_EQ(GameState::Finished, mode.eGameMode());
    EXPECT_EQ(0.0f, timeScale());
}

} // namespace
} // namespace yb
