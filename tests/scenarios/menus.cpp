// The game with a probe for the menu scenario: it survives every scene change, writes the scene
// it finds each time the scene changes, and can set up a best score as a finished game would.
#include "engine/core.h"
#include "gamemode/game_score_manager.h"
#include "scenario_main.h"

#include <fmt/format.h>

namespace yb {
namespace {

class MenuProbe : public Behaviour {
public:
    YB_COMPONENT(MenuProbe)
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        // A stored best of 120 for Tetris, then a finished round of 121 offered to the store.
        v.op("storeOld", [] { GameScoreManager::saveScore(GameKey::Tetris, 120); });
        v.op("finishRound", [] {
            logLine(fmt::format("new best: {}", GameScoreManager::bRegisterScore(GameKey::Tetris, 121)));
        });
    }
    void onFrame() override {
        if (world().sceneName() == m_strScene) return;
        m_strScene = world().sceneName();
        logLine(fmt::format("{} scene: {}", world().time().frame, m_strScene));
    }

private:
    std::string m_strScene;
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) {
        yb::ComponentRegistry::instance().add<yb::MenuProbe>();
        auto& probe = world.createObject("Probe");
        probe.addComponent<yb::MenuProbe>();
        world.keepAcrossLoads(probe);
    });
}
