// The game with a trivial mini-game for scenario tests of the game frame: TestGameMode scores
// through a bindable operation and says in the log what the frame does.
#include "scenario_main.h"

#include "engine/core.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/game_score_manager.h"

#include <fmt/format.h>

namespace yb {
namespace {

class TestGameMode : public GameModeHighscore {
public:
    YB_COMPONENT(TestGameMode)
    int m_iPoints = 10;

    void visit(FieldVisitor& v) override {
        GameModeHighscore::visit(v);
        v.field("m_iPoints", m_iPoints);
        v.op("scorePoints", [this] { addScore(m_iPoints); });
    }
    void onCreate() override {
        GameModeHighscore::onCreate();
        say(fmt::format("created: {}, title {}", enumNames(m_eGameMode)[static_cast<int>(m_eGameMode)],
                        m_menu ? m_menu->m_tutorial->m_labelTitle->text() : "no menu"));
    }
    void initGame() override {
        GameModeHighscore::initGame();
        say(fmt::format("started: {} s", time()));
    }
    void gameUpdate() override {
        const std::string before = time();
        GameModeHighscore::gameUpdate();
        if (time() != before) say("time " + time());
    }
    void togglePause() override {
        GameModeHighscore::togglePause();
        say(fmt::format("{}, time scale {}", enumNames(m_eGameMode)[static_cast<int>(m_eGameMode)],
                        world().time().timeScale));
    }
    void addScore(int _iValue) override {
        GameModeHighscore::addScore(_iValue);
        say(fmt::format("score {}", m_menu ? m_menu->m_labelScore->text() : "?"));
    }
    void finishGame() override {
        GameModeHighscore::finishGame();
        const bool best = m_menu && m_menu->m_panelNewHighscore->object().activeSelf();
        const bool plain = m_menu && m_menu->m_panelNoHighscore->object().activeSelf();
        say(fmt::format("finished: score {}, {}, pending {}, stored {}", m_iScore,
                        best    ? "new best panel"
                        : plain ? "result panel"
                                : "no panel",
                        GameScoreManager::s_iScoreCache, GameScoreManager::iGetScore(m_eGameKey)));
    }

private:
    std::string time() const { return m_menu ? m_menu->m_labelTime->text() : "?"; }
    void say(const std::string& what) { logLine(fmt::format("{} game: {}", world().time().frame, what)); }
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    return yb::test::runScenarioGame(
        argc, argv, [](yb::World&) { yb::ComponentRegistry::instance().add<yb::TestGameMode>(); });
}
