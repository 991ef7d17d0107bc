// The game with one more component for scenario tests: Chatter says in the log what it sees.
#include "scenario_main.h"

#include "engine/core.h"
#include "engine/input/input.h"

#include <fmt/format.h>

namespace yb {
namespace {

// Each line starts with the frame number and the object's path, so lines from several Chatters can
// be told apart and put in time.
class Chatter : public Behaviour {
public:
    YB_COMPONENT(Chatter)
    std::string m_strGreeting = "hello";

    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.field("m_strGreeting", m_strGreeting);
        v.op("wave", [this] { say("waves"); });
    }
    void onCreate() override { say(m_strGreeting); }
    void onFirstFrame() override { say("first frame"); }
    void onFrame() override {
        auto& input = world().service<Input>();
        // Press and release are tested independently, without an else, so both are logged if they
        // fall in one frame.
        if (input.pointerPressed())
            say(fmt::format("pressed at {} {}", input.pointerPosition().x, input.pointerPosition().y));
        if (input.pointerReleased()) say("released");
        if (input.backPressed()) say("back");
    }
    void onPressed() override { say("clicked"); }

private:
    void say(const std::string& what) {
        logLine(fmt::format("{} {}: {}", world().time().frame, object().path(), what));
    }
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    // Only the type is registered here. No object is made, so nothing is logged until something
    // adds a Chatter to the world.
    return yb::test::runScenarioGame(
        argc, argv, [](yb::World&) { yb::ComponentRegistry::instance().add<yb::Chatter>(); });
}
