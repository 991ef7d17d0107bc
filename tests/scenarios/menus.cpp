// The game with a probe for the menu scenario: it names each scene it arrives in and can set up
// a best score as a finished game would.
#include "scenario_main.h"
#include "scenario_probes.h"

namespace yb {
namespace {

class MenuProbe : public SceneProbe {
public:
    YB_COMPONENT(MenuProbe)
    void visit(FieldVisitor& v) override {
        SceneProbe::visit(v);
        // A stored best of 120 for Tetris, then a finished round of 121 offered to the store.
        v.op("storeOld", [] { GameScoreManager::saveScore(GameKey::Tetris, 120); });
        v.op("finishRound", [] {
            logLine(fmt::format("new best: {}", GameScoreManager::bRegisterScore(GameKey::Tetris, 121)));
        });
    }
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) {
        yb::ComponentRegistry::instance().add<yb::MenuProbe>();
        yb::addSceneProbe<yb::MenuProbe>(world);
    });
}
