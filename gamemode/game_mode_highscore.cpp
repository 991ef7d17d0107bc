/*
 * Runs a round against the clock and hands its score to the score manager, with variants for
 * staged games and for plain time keeping. The base class's state decides which update runs:
 * initGame fills the clock, gameUpdate drains it, and at 0 finishGame freezes the scene, registers
 * the score and picks the result panel. m_bNewScore, set there, later decides in buttonFinishGame
 * between the leaderboard and a fresh load of the scene. The menu, audio source and combo are
 * optional, so their uses are guarded by null checks.
 */
#include "gamemode/game_mode_highscore.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "gamemode/game_score_manager.h"
#include "gamemode/menu_game_scores.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace yb {

// --- GameModeHighscore ----------------------------------------------------------------------

void GameModeHighscore::visit(FieldVisitor& v) {
    GameMode::visit(v);
    v.field("m_menuPrefab", m_menuPrefab);
    v.field("m_eGameKey", m_eGameKey);
    v.field("m_strSceneLeaderboard", m_strSceneLeaderboard);
    v.field("m_fRoundTime", m_fRoundTime);
    v.field("m_combo", m_combo);
    v.field("m_audio", m_audio);
    v.field("m_audioClipInGame", m_audioClipInGame);
    v.field("m_audioClipStartGame", m_audioClipStartGame);
    v.field("m_audioClipEndGame", m_audioClipEndGame);
    v.op("buttonStartGame", [this] { buttonStartGame(); });
    v.op("buttonFinishGame", [this] { buttonFinishGame(); });
    v.op("finishGame", [this] { finishGame(); });
}

void GameModeHighscore::onCreate() {
    GameMode::onCreate();
    // Set before the menu is cloned, so anything that reads the key while the menu is being
    // created already finds this game.
    MenuGameScores::s_eKeyCurrent = m_eGameKey;
    if (m_menuPrefab) {
        if (SceneObject* menu = world().instantiate(*m_menuPrefab)) m_menu = menu->getComponentInChildren<MenuIngame>(true);
    }
    if (!m_menu) logError(fmt::format("{}: GameModeHighscore has no in-game menu to show", object().path()));
    if (m_menu && m_menu->m_tutorial) m_menu->m_tutorial->initTutorialScreen(m_eGameKey);
    updateScoreGUI();
}

// Leaves m_iScore alone: a new round comes from loading the scene again. buttonStartGame sets the
// state to Running after this returns.
void GameModeHighscore::initGame() {
    setFTimeRemaining(m_fRoundTime);
    if (m_audio) {
        m_audio->setClip(m_audioClipInGame);
        m_audio->play();
        if (m_audioClipStartGame) m_audio->playOneShot(m_audioClipStartGame);
    }
    if (auto* sound = SoundManager::instance()) sound->pauseDefaultMusic();
    world().setTimeScale(1.0f);
}

void GameModeHighscore::setFTimeRemaining(float _fTime) {
    // Adding +0 turns the -0 that rounding up a small negative gives into 0.
    if (m_menu) m_menu->setTime(std::ceil(_fTime) + 0.0f);
    m_fTimeRemaining = _fTime;
}

void GameModeHighscore::startUpdate() {
    // Before the start the back key leaves for where the player came from, as the card's button.
    if (world().service<Input>().backPressed() && m_menu && m_menu->bStartShown()) m_menu->buttonFinishGame();
}

void GameModeHighscore::gameUpdate() {
    // The last step can carry the time below 0, say 0.01 - 0.02, hence the test for <= 0;
    // fRelativeTime() can then end slightly above 1.
    setFTimeRemaining(m_fTimeRemaining - world().time().dt);
    if (m_fTimeRemaining <= 0.0f) finishGame();
    if (world().service<Input>().backPressed() && m_menu) m_menu->togglePause();
}

void GameModeHighscore::onDestroy() {
    // The pending score sits in static members that outlive this object; the call does nothing
    // when none is waiting.
    GameScoreManager::bApplyCachedScore();
    GameMode::onDestroy();
}

void GameModeHighscore::finishGame() {
    world().setTimeScale(0.0f);
    // Only caches the score. A tie with the best is not new, and neither is 0 in a game without a
    // stored score.
    m_bNewScore = GameScoreManager::bRegisterScore(m_eGameKey, m_iScore);
    // Stops further gameUpdate calls, and with them the countdown's calls to this method.
    m_eGameMode = GameState::Finished;
    if (m_audio) {
        m_audio->stop();
        if (m_audioClipEndGame) m_audio->playOneShot(m_audioClipEndGame);
    }
    if (auto* sound = SoundManager::instance()) sound->resumeDefaultMusic(5.0f);
    if (!m_menu) return;
    if (m_bNewScore) m_menu->showHighscore(m_iScore);
    else m_menu->showScore(m_iScore);
}

void GameModeHighscore::buttonFinishGame() {
    // Undoes the freeze of finishGame before either scene load.
    world().setTimeScale(1.0f);
    if (!m_bNewScore) {
        GameMode::buttonFinishGame();
        return;
    }
    if (auto* screen = LoadingScreen::instance()) screen->load(m_strSceneLeaderboard);
}

void GameModeHighscore::togglePause() {
    // The base swaps the states first, so the test below sees the new state: Paused means the
    // pause has just begun.
    GameMode::togglePause();
    if (!m_audio) return;
    if (m_eGameMode == GameState::Paused) {
        m_fAudioPosition = m_audio->time();
        m_audio->pause();
    } else {
        m_audio->play();
        m_audio->setTime(m_fAudioPosition);
    }
}

void GameModeHighscore::addScore(int _iValue) {
    // The result panel shows the score the round ended with; late points (a body landing after
    // the finish) change nothing.
    if (m_eGameMode == GameState::Finished) return;
    if (m_combo) {
        // A value of 0 breaks the combo just like a loss.
        if (_iValue <= 0) {
            m_combo->clear();
        } else {
            // The value added stays the one passed: a game that wants scaled points asks
            // m_combo->fScoreMultiplier() itself.
            m_combo->increase();
        }
    }
    // With a score of 3, adding -5 gives 0; the rest is not carried over as a debt.
    m_iScore = std::max(0, m_iScore + _iValue);
    updateScoreGUI();
}

void GameModeHighscore::updateScoreGUI() {
    if (m_menu) m_menu->setScore(m_iScore);
}

// --- GameModeIncreasing ---------------------------------------------------------------------

void GameModeIncreasing::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_arResetable", m_arResetable);
    v.field("m_arDifficulties", m_arDifficulties);
    v.op("finishedDifficulty", [this] { finishedDifficulty(); });
    v.op("failedDifficulty", [this] { failedDifficulty(); });
}

void GameModeIncreasing::initGame() {
    GameModeHighscore::initGame();
    m_iDifficulty = 0;
}

namespace {

void resetAll(const std::vector<Ref<Resetable>>& resetables) {
    for (auto& r : resetables)
        if (r) r->reset();
}

// Null stands both for an index out of range and for an empty reference, so callers need a single
// test.
Resetable* stage(const std::vector<Ref<Resetable>>& stages, int index) {
    if (index < 0 || index >= static_cast<int>(stages.size())) return nullptr;
    return stages[static_cast<std::size_t>(index)].get();
}

} // namespace

void GameModeIncreasing::finishedDifficulty() {
    // Looked up before anything changes, so a call on the last stage logs and leaves that stage
    // active.
    Resetable* next = stage(m_arDifficulties, m_iDifficulty + 1);
    if (!next) {
        logError(fmt::format("{}: finishedDifficulty on the last stage {}", object().path(), m_iDifficulty));
        return;
    }
    if (Resetable* current = stage(m_arDifficulties, m_iDifficulty)) current->object().setActive(false);
    ++m_iDifficulty;
    next->object().setActive(true);
    resetAll(m_arResetable);
}

void GameModeIncreasing::failedDifficulty() {
    if (Resetable* current = stage(m_arDifficulties, m_iDifficulty)) current->reset();
    resetAll(m_arResetable);
}

// --- GameModeTime ---------------------------------------------------------------------------

void GameModeTime::visit(FieldVisitor& v) {
    GameMode::visit(v);
    v.field("m_guiTextTime", m_guiTextTime);
    v.field("m_guiTextFinished", m_guiTextFinished);
}

void GameModeTime::initGame() {
    world().setTimeScale(1.0f);
    m_fTime = 0.0f;
    if (m_guiTextTime) m_guiTextTime->setText("0");
}

void GameModeTime::gameUpdate() {
    m_fTime += world().time().dt;
    const std::string text = strTime();
    if (m_guiTextTime) m_guiTextTime->setText(text);
    // Written every frame, so the result label already holds the final time when finishGame
    // freezes the scene.
    if (m_guiTextFinished) m_guiTextFinished->setText(text);
}

void GameModeTime::finishGame() {
    world().setTimeScale(0.0f);
    m_eGameMode = GameState::Finished;
}

std::string GameModeTime::strTime() const {
    // Cuts without rounding: 12.3456 gives "12.3", while 0.5 is padded to "0.50".
    std::string text = fmt::format("{}", m_fTime);
    text.resize(4, '0');
    return text;
}

} // namespace yb
