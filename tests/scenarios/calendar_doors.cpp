// The game with a probe for the calendar scenarios: on request it writes, door by door, what the
// scene shows on it: "lock", "sparkle" (new), "glint" (played before, shut), "picture" (its
// game's picture on the front), "today" and "open".
#include "menus/calendar_door.h"
#include "scenario_main.h"
#include "scenario_probes.h"

#include <fmt/ranges.h>
#include <vector>

namespace yb {
namespace {

class DoorProbe : public SceneProbe {
public:
    YB_COMPONENT(DoorProbe)
    void visit(FieldVisitor& v) override {
        SceneProbe::visit(v);
        v.op("showDoors", [this] { showDoors(); });
    }

private:
    void showDoors() const {
        std::vector<std::string> doors;
        for (int day = 1; day <= 24; ++day) {
            SceneObject* object = world().find(fmt::format("UI Root/calendar_door_{:02}", day));
            auto* door = object ? object->getComponent<CalendarDoor>() : nullptr;
            if (!door) continue;
            std::vector<std::string_view> marks;
            auto mark = [&](const SceneObject* shown, std::string_view what) {
                if (shown && shown->activeInHierarchy()) marks.push_back(what);
            };
            mark(door->m_goLocked.get(), "lock");
            mark(door->m_goParticleNew.get(), "sparkle");
            mark(door->m_goParticleIdle.get(), "glint");
            mark(door->m_texturePlayed ? &door->m_texturePlayed->object() : nullptr, "picture");
            mark(door->m_goToday.get(), "today");
            if (door->m_animator && door->m_animator->isInState("open")) marks.push_back("open");
            doors.push_back(fmt::format("{} {}", door->m_iNumber, fmt::join(marks, " ")));
        }
        logLine(fmt::format("doors: {}", fmt::join(doors, " | ")));
    }
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    return yb::test::runScenarioGame(argc, argv, [](yb::World& world) {
        yb::ComponentRegistry::instance().add<yb::DoorProbe>();
        yb::addSceneProbe<yb::DoorProbe>(world);
    });
}
