// The game with the trivial test mini-game and a probe for the whole-flow scenario: start menu,
// calendar, a door's game, the leaderboard and back to the calendar. The probe names each scene
// and reports what the score browser and the first door show.
#include "menus/calendar_door.h"
#include "gamemode/menu_game_scores.h"
#include "scenario_main.h"
#include "scenario_probes.h"

namespace yb {
namespace {

std::string labelText(const Ref<UiLabel>& label) {
    return label ? label->text() : "(no label)";
}

class FlowProbe : public SceneProbe {
public:
    YB_COMPONENT(FlowProbe)
    void visit(FieldVisitor& v) override {
        SceneProbe::visit(v);
        v.op("showScores", [this] { showScores(); });
        v.op("showDoor", [this] { showDoor(); });
    }

private:
    void showScores() const {
        auto* scores = world().findObjectOfType<MenuGameScores>();
        if (!scores) return logLine("scores: no score browser");
        logLine(fmt::format("scores: {} | {} | {}", labelText(scores->m_labelDay),
                            labelText(scores->m_labelTitle), labelText(scores->m_labelScore)));
    }
    void showDoor() const {
        SceneObject* object = world().find("UI Root/calendar_door_01");
        auto* door = object ? object->getComponent<CalendarDoor>() : nullptr;
        if (!door) return logLine("door 1: not on this screen");
        const std::string state = door->m_animator ? door->m_animator->currentState() : "(no animator)";
        logLine(fmt::format("door 1: state {}, stands open {}, game started {}", state,
                            door->bCurrentlyOpen(), door->bWasOpened()));
    }
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) {
        yb::ComponentRegistry::instance().add<yb::TestGameMode>();
        yb::ComponentRegistry::instance().add<yb::FlowProbe>();
        yb::addSceneProbe<yb::FlowProbe>(world);
    });
}
