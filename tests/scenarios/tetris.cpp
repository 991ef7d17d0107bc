// The real game with an onlooker for the falling-block scenario: after every frame it writes to
// the log how the score and the state of the current game mode changed, which block falls, and
// at the finish and at every scene change what the score store holds. The game itself is untouched.
#include "scenario_main.h"

#include "engine/core.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/game_score_manager.h"
#include "minigames/tetris/tetris.h"

#include <fmt/format.h>

namespace yb {
namespace {

class ScoreWatch : public FrameHooks {
public:
    void gui(World& world) override {
        auto* mode = dynamic_cast<GameModeHighscore*>(GameMode::instance.get());
        if (mode != m_mode) {
            m_mode = mode;
            m_score = 0;
            m_state = GameState::Start;
        }
        const auto frame = world.time().frame;
        if (world.sceneName() != m_scene) {
            m_scene = world.sceneName();
            logLine(fmt::format("{} scene {}: stored Tetris best {}", frame, m_scene,
                                GameScoreManager::iGetScore(GameKey::Tetris)));
        }
        if (!mode) return;
        for (auto& root : world.roots()) {
            auto* block = root->getComponent<TetrisBlock>();
            if (!block || block == m_block || !block->enabled()) continue;
            m_block = block;
            logLine(fmt::format("{} tetris: {} falls", frame, block->object().name()));
        }
        if (mode->iScore() != m_score) {
            m_score = mode->iScore();
            logLine(fmt::format("{} tetris: score {}", frame, m_score));
        }
        if (mode->eGameMode() != m_state) {
            m_state = mode->eGameMode();
            logLine(fmt::format("{} tetris: {}", frame, enumNames(m_state)[static_cast<int>(m_state)]));
            if (m_state == GameState::Finished)
                logLine(fmt::format("{} tetris: finished with {}, pending {}, stored {}", frame, m_score,
                                    GameScoreManager::s_iScoreCache,
                                    GameScoreManager::iGetScore(mode->m_eGameKey)));
        }
    }

private:
    GameModeHighscore* m_mode = nullptr;
    TetrisBlock* m_block = nullptr;
    std::string m_scene;
    int m_score = 0;
    GameState m_state = GameState::Start;
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    static yb::ScoreWatch watch;
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) { world.addFrameHooks(watch); });
}
