#include "toolkit/commands.h"

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

struct Counter : TLCommand {
    YB_COMPONENT(Counter)
    int fired = 0;
    using TLCommand::trigger;
    void trigger() override { ++fired; }
};

TEST(Commands, TheBaseCommandSaysItDoesNothing) {
    test::LogCapture log;
    World w;
    w.createObject("c").addComponent<TLCommand>().trigger();
    EXPECT_EQ(std::vector<std::string>{"Trigger Not Implemented"}, log.lines);
}

TEST(Commands, ARelayFiresOnceOnlyWhenAskedTo) {
    for (bool once : {true, false}) {
        World w;
        auto& counter = w.createObject("target").addComponent<Counter>();
        auto& relay = w.createObject("relay").addComponent<TriggerRelay>();
        relay.m_next = &counter;
        relay.m_bOnce = once;
        for (int i = 0; i < 3; ++i)
            relay.trigger();
        EXPECT_EQ(once ? 1 : 3, counter.fired) << "once = " << once;
        EXPECT_TRUE(relay.m_bTriggered);
    }
}

TEST(Commands, ToggleActivityFlipsTheEffectiveActivity) {
    World w;
    auto& parent = w.createObject("parent");
    auto& shown = w.createObject("shown", &parent.transform()).addComponent<CmdToggleActivity>();
    shown.trigger();
    EXPECT_FALSE(shown.object().activeSelf());
    shown.trigger();
    EXPECT_TRUE(shown.object().activeSelf());

    // Under an inactive parent it is never active in the scene, so every trigger switches it on.
    parent.setActive(false);
    for (int i = 0; i < 2; ++i) {
        shown.trigger();
        EXPECT_TRUE(shown.object().activeSelf());
        EXPECT_FALSE(shown.object().activeInHierarchy());
    }
}

TEST(Commands, ADelayedTriggerWaitsForGameTime) {
    World w;
    auto& counter = w.createObject("c").addComponent<Counter>();
    w.setTimeScale(0); // paused
    counter.trigger(1.0f);
    counter.trigger(1.0f);
    for (int i = 0; i < 120; ++i)
        w.frame(0.02f);
    EXPECT_EQ(0, counter.fired) << "no game time passes while paused";
    w.setTimeScale(1);
    for (int i = 0; i < 49; ++i)
        w.frame(0.02f);
    EXPECT_EQ(0, counter.fired);
    for (int i = 0; i < 2; ++i)
        w.frame(0.02f);
    EXPECT_EQ(2, counter.fired) << "each pending trigger fires once";
}

TEST(Commands, AGamepadButtonFiresOncePerPress) {
    World w;
    auto& counter = w.createObject("c").addComponent<Counter>();
    auto& pad = w.createObject("pad").addComponent<GamePadButtonCommand>();
    pad.m_button = GamepadButton::Start;
    pad.m_index = GamepadIndex::Two;
    pad.m_command = &counter;
    auto& input = w.service<Input>();
    auto frame = [&] {
        w.frame(0.016f);
        input.beginFrame();
    };
    input.onGamepadButtonDown(0, GamepadButton::Start); // controller one: not ours
    frame();
    EXPECT_EQ(0, counter.fired);
    input.onGamepadButtonDown(1, GamepadButton::Start);
    frame();
    frame(); // still held
    EXPECT_EQ(1, counter.fired);
}

TEST(Commands, DestroyObjIsABindableOperation) {
    World w;
    auto& d = w.createObject("doomed").addComponent<DestroyObj>();
    Ref<SceneObject> handle(&d.object());
    EXPECT_TRUE(invokeOperation(d, "destroy"));
    EXPECT_FALSE(handle);
}

} // namespace
} // namespace yb
