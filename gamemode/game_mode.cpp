#include "gamemode/game_mode.h"

#include "toolkit/game_state.h"

#include "engine/platform/platform.h"
#include "shell/loading_screen.h"

#include <utility>

namespace yb {

void GameMode::onCreate() {
    TLBehaviour::onCreate();
    setScreenSleep(true);
    instance = this;
    // Toolkit behaviours (taps on objects) ask through this whether the game runs.
    setGamePausedQuery(world(), [self = Ref<GameMode>(this)] { return self && self->bPaused(); });
    world().setTimeScale(0.0f);
}

void GameMode::setScreenSleep(bool _bNeverSleep) {
    if (auto* platform = world().findService<Platform>())
        platform->setSleepTimeout(_bNeverSleep ? SleepTimeout::NeverSleep : SleepTimeout::SystemSetting);
}

void GameMode::onFrame() {
    switch (m_eGameMode) {
    case GameState::Start: startUpdate(); break;
    case GameState::Running: gameUpdate(); break;
    case GameState::Finished: finishUpdate(); break;
    case GameState::Paused: pausedUpdate(); break;
    }
}

void GameMode::initGame() {
    world().setTimeScale(1.0f);
}

void GameMode::buttonStartGame() {
    if (m_eGameMode == GameState::Running) return;
    initGame();
    m_eGameMode = GameState::Running;
}

void GameMode::finishGame() {
    world().setTimeScale(0.0f);
}

void GameMode::buttonFinishGame() {
    if (auto* screen = LoadingScreen::instance()) screen->load(world().sceneName());
    setScreenSleep(false);
}

bool GameMode::bTogglePause(float _fDelay) {
    // A finished game is never paused; a second resume press within the delay would pause the
    // game again with no panel on screen, so it is ignored.
    if (m_eGameMode == GameState::Finished || m_bResuming) return false;
    if (m_eGameMode == GameState::Paused) {
        m_bResuming = true;
        startRoutine(delayTogglePause(_fDelay));
        return false;
    }
    startRoutine(delayTogglePause(0.0f));
    return true;
}

Routine GameMode::delayTogglePause(float _fDelay) {
    const double end = world().time().realTime + _fDelay;
    while (world().time().realTime < end)
        co_await wait::frame();
    m_bResuming = false;
    // The round may have ended in the frame the request came.
    if (m_eGameMode != GameState::Finished) togglePause();
}

void GameMode::togglePause() {
    std::swap(m_eGameMode, m_eStateToggle);
    const float scale = world().time().timeScale;
    world().setTimeScale(m_fTimeScaleToggle);
    m_fTimeScaleToggle = scale;
}

} // namespace yb
