// The real game with an onlooker for any mini-game's scenario. After every frame it writes to the
// log when the current scoring game mode changes, when its score or its state changes, and at the
// finish what the score store holds for the mode's own game; at every scene change it names the
// scene and the stored best of the game watched last. The game itself is untouched.
//
//   <frame> scene <name>                                  no game watched yet
//   <frame> scene <name>: stored <Key> best <N>
//   <frame> game mode <Type> for <Key>                    a new game mode is the current one
//   <frame> no game mode                                  the watched one has gone
//   <frame> <Key>: score <N>
//   <frame> <Key>: <State>                                Start, Running, Finished or Paused
//   <frame> <Key>: finished with <score>, pending <best waiting for the leaderboard>, stored <best>
#include "scenario_main.h"

#include "engine/core.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/game_score_manager.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>

namespace yb {
namespace {

class RoundWatch : public FrameHooks {
public:
    void gui(World& world) override {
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

private:
    // True when the current scoring game mode is another one than in the last frame.
    bool followMode() {
        GameModeHighscore* mode = GameMode::current<GameModeHighscore>();
        if (mode == m_mode.get() && (mode || !m_watching)) return false;
        m_mode = mode;
        m_watching = mode != nullptr;
        if (mode) m_key = mode->m_eGameKey;
        // A new round counts from nothing, as the player sees it.
        m_score = 0;
        m_state = GameState::Start;
        return true;
    }

    void watchRound(std::uint64_t frame, const GameModeHighscore& mode) {
        const std::string_view key = gameKeyName(mode.m_eGameKey);
        if (mode.iScore() != m_score) {
            m_score = mode.iScore();
            logLine(fmt::format("{} {}: score {}", frame, key, m_score));
        }
        if (mode.eGameMode() == m_state) return;
        m_state = mode.eGameMode();
        logLine(fmt::format("{} {}: {}", frame, key, enumNames(m_state)[static_cast<int>(m_state)]));
        if (m_state == GameState::Finished)
            logLine(fmt::format("{} {}: finished with {}, pending {}, stored {}", frame, key, m_score,
                                GameScoreManager::s_iScoreCache, GameScoreManager::iGetScore(mode.m_eGameKey)));
    }

    Ref<GameModeHighscore> m_mode; // reads as absent once the mode is destroyed
    bool m_watching = false;       // a mode was current in the last frame
    std::optional<GameKey> m_key;  // the game watched last
    std::string m_scene;
    int m_score = 0;
    GameState m_state = GameState::Start;
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    static yb::RoundWatch watch;
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) { world.addFrameHooks(watch); });
}
