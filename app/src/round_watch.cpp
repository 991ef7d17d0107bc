/*
 * Logs a round's progress by comparing the current scoring mode with what was remembered from the
 * previous frame, so a line appears only when something changed. Each gui call settles which mode
 * is current, then reports the scene, the mode, and the score, time and state, in that order.
 * Changing mode resets the remembered score, time and state.
 */
#include "app/round_watch.h"

#include "engine/core.h"
#include "gamemode/game_score_manager.h"

#include <fmt/format.h>

#include <cmath>

namespace yb {

void RoundWatch::gui(World& world) {
    const auto frame = world.time().frame;
    // The mode first: the first frame of a game scene already names that game's best.
    const bool modeChanged = followMode();
    if (world.sceneName() != m_scene) {
        m_scene = world.sceneName();
        if (m_key)
            logLine(fmt::format("{} scene {}: stored {} best {}", frame, m_scene, gameKeyName(*m_key),
                                GameScoreManager::iGetScore(*m_key)));
        else
            logLine(fmt::format("{} scene {}", frame, m_scene));
    }
    GameModeHighscore* mode = m_mode.get();
    if (modeChanged)
        logLine(mode ? fmt::format("{} game mode {} for {}", frame, mode->typeName(), gameKeyName(*m_key))
                     : fmt::format("{} no game mode", frame));
    if (mode) watchRound(frame, *mode);
}

// True when the current scoring game mode is another one than in the last frame.
bool RoundWatch::followMode() {
    GameModeHighscore* mode = GameMode::current<GameModeHighscore>();
    // With both pointers null, m_watching tells a mode that has just gone from having had none, so
    // its loss is logged once.
    if (mode == m_mode.get() && (mode || !m_watching)) return false;
    m_mode = mode;
    m_watching = mode != nullptr;
    // The key outlives its mode, so a scene without one still logs the last game's best.
    if (mode) m_key = mode->m_eGameKey;
    // A new round counts from nothing, as the player sees it.
    m_score = 0;
    m_secondsLeft = -1;
    m_state = GameState::Start;
    return true;
}

void RoundWatch::watchRound(std::uint64_t frame, const GameModeHighscore& mode) {
    const std::string_view key = gameKeyName(mode.m_eGameKey);
    if (mode.iScore() != m_score) {
        m_score = mode.iScore();
        logLine(fmt::format("{} {}: score {}", frame, key, m_score));
    }
    // Rounded up, 12.3 seconds left logs as 13, and 0 appears once no time is left.
    const int secondsLeft = static_cast<int>(std::ceil(mode.fTimeRemaining()));
    if (m_clock == Clock::Shown && mode.eGameMode() == GameState::Running && secondsLeft != m_secondsLeft) {
        m_secondsLeft = secondsLeft;
        logLine(fmt::format("{} {}: time {}", frame, key, secondsLeft));
    }
    // The score was updated above, so the finished line below carries the final one.
    if (mode.eGameMode() == m_state) return;
    m_state = mode.eGameMode();
    logLine(fmt::format("{} {}: {}", frame, key, enumNames(m_state)[static_cast<int>(m_state)]));
    if (m_state == GameState::Finished)
        logLine(fmt::format("{} {}: finished with {}, pending {}, stored {}", frame, key, m_score,
                            GameScoreManager::s_iScoreCache, GameScoreManager::iGetScore(mode.m_eGameKey)));
}

} // namespace yb
