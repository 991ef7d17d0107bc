// The game with a probe for the menu scenario: it names each scene it arrives in and can set up
// a best score as a finished game would.
#include "app/game.h"
#include "app/runner.h"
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
    yb::GameHooks game = yb::yuleboxGame();
    auto setUp = game.setUp;
    game.setUp = [setUp](yb::World& world, yb::RunMode mode) {
        yb::ComponentRegistry::instance().add<yb::MenuProbe>();
        setUp(world, mode);
        yb::addSceneProbe<yb::MenuProbe>(world);
    };
    return yb::runFromCommandLine(argc, argv, game);
}
