/*
 * Checks the commands that other components or the player set off, and the components that set
 * them off: relays, delays, gamepad buttons, taps and trigger volumes. A counting command stands
 * at the receiving end, so a test reads how often something fired. Input is fed by hand to the
 * input service and takes effect in the next world frame. Later tests use a physics scene, where
 * taps and overlaps need real colliders.
 */
#include "toolkit/commands.h"

#include "../engine/core/probe.h"
#include "../engine/physics/physics_fixture.h"
#include "toolkit/game_state.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// Counts its triggers. Overriding trigger() hides the base class's overloads, so the using
// declaration is needed for counter.trigger(1.0f) to compile.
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
        // The relay marks itself as triggered in both modes, but the mark holds back later
        // triggers only when m_bOnce is set.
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
    // The new state is the opposite of activeInHierarchy, not of activeSelf. The object's own flag
    // is already on here, so a flip of that flag would turn it off at the first trigger.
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
    // 120 frames of 0.02 s are 2.4 s of real time, well past the delay of 1 s.
    for (int i = 0; i < 120; ++i)
        w.frame(0.02f);
    EXPECT_EQ(0, counter.fired) << "no game time passes while paused";
    w.setTimeScale(1);
    // 49 frames make 0.98 s of game time, just short of the delay; the two further ones make 1.02
    // s, so the check does not hang on rounding at exactly 1 s.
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
    // The world frame must run before beginFrame, which ends the "just pressed" state. The other
    // way round, the press would be gone before the command could see it.
    auto frame = [&] {
        w.frame(0.016f);
        input.beginFrame();
    };
    input.onGamepadButtonDown(0, GamepadButton::Start); // controller one: not ours
    frame();
    EXPECT_EQ(0, counter.fired);
    // Controllers count from zero here, so 1 is GamepadIndex::Two.
    input.onGamepadButtonDown(1, GamepadButton::Start);
    frame();
    frame(); // still held
    EXPECT_EQ(1, counter.fired);
}

TEST(Commands, DestroyObjIsABindableOperation) {
    World w;
    auto& d = w.createObject("doomed").addComponent<DestroyObj>();
    Ref<SceneObject> handle(&d.object());
    // The operation is looked up by its name, as a binding would do it. The handle is empty
    // straight after the call, with no world frame in between.
    EXPECT_TRUE(invokeOperation(d, "destroy"));
    EXPECT_FALSE(handle);
}

TEST(Commands, ToggleKinematicFlipsTheBodyAndADynamicOneMovesAtOnce) {
    for (bool kinematic : {true, false}) {
        World w;
        auto& body = w.createObject("sled").addComponent<Rigidbody>();
        body.setKinematic(kinematic);
        w.frame(kFixedStep);
        if (!kinematic) body.sleep();
        auto& cmd = w.createObject("cmd").addComponent<CmdToggleKinematic>();
        cmd.m_rigidTarget = &body;
        // Read after the first step, because a body that starts out dynamic has already had a step
        // of gravity by then.
        const float y = body.transform().position().y;
        cmd.trigger();
        EXPECT_EQ(!kinematic, body.isKinematic());
        for (int i = 0; i < 5; ++i)
            w.frame(kFixedStep);
        // Only the body that was kinematic before is dynamic now and falls; the other one has
        // become kinematic and keeps its height.
        EXPECT_EQ(kinematic, body.transform().position().y < y) << "kinematic before: " << kinematic;
    }
    World w;
    w.createObject("cmd").addComponent<CmdToggleKinematic>().trigger(); // no target: nothing
}

// A camera at z = -10 looking along +z at a 1 x 1 box with a command, on layer 3.
struct Taps : test::PhysicsScene {
    // Bound to the world of the base class, which is constructed before this member.
    Input& input = w.service<Input>();
    Counter* counter = nullptr;
    TriggerOnTouch* touch = nullptr;
    void SetUp() override {
        SceneObject& cam = w.createObject("camera");
        cam.transform().setPosition({0, 0, -10});
        SceneObject& target = box("present", {0, 0, 0});
        target.setLayer(3);
        counter = &target.addComponent<Counter>();
        touch = &w.createObject("touch").addComponent<TriggerOnTouch>();
        touch->m_cam = &cam.addComponent<Camera>();
    }
    // Press and release get a world frame each, and beginFrame comes before each event so that the
    // event belongs to the frame that follows.
    void tap(glm::vec2 at) {
        input.beginFrame();
        input.onPointerDown(at);
        w.frame(1.0f / 60);
        input.beginFrame();
        input.onPointerUp(at);
        w.frame(1.0f / 60);
    }
};

TEST_F(Taps, ATapOnACommandFiresIt) {
    tap({640, 360});
    EXPECT_EQ(1, counter->fired);
    tap({10, 10}); // beside the box
    EXPECT_EQ(1, counter->fired);
}

TEST_F(Taps, OnlyTheMaskedLayersAreHit) {
    // The mask has one bit per layer: this one holds every layer but 3, the next one layer 3
    // alone.
    touch->m_layerMask = ~(1 << 3);
    tap({640, 360});
    EXPECT_EQ(0, counter->fired);
    touch->m_layerMask = 1 << 3;
    tap({640, 360});
    EXPECT_EQ(1, counter->fired);
}

TEST_F(Taps, NothingHappensWhileTheGameIsPaused) {
    bool paused = true;
    // The query captures the local by reference, so it sees later changes, and the local must live
    // as long as taps are made.
    setGamePausedQuery(w, [&paused] { return paused; });
    tap({640, 360});
    EXPECT_EQ(0, counter->fired);
    paused = false;
    tap({640, 360});
    // One and not two: the tap made during the pause is dropped, not kept for later.
    EXPECT_EQ(1, counter->fired);
}

TEST_F(Taps, AHitWithoutACommandIsIgnored) {
    box("wall", {0, 0, -5}); // in front of the present, with no command
    tap({640, 360});
    EXPECT_EQ(0, counter->fired) << "the nearest hit decides; the present behind is not reached";
}

TEST(GameState, NotPausedUntilAGameModeSaysSo) {
    World w;
    EXPECT_FALSE(gameIsPaused(w));
    setGamePausedQuery(w, [] { return true; });
    EXPECT_TRUE(gameIsPaused(w));
    World other;
    EXPECT_FALSE(gameIsPaused(other)) << "each world has its own game mode";
    // A null query takes the game mode away again, and the world counts as not paused.
    setGamePausedQuery(w, nullptr);
    EXPECT_FALSE(gameIsPaused(w));
}

struct Destroyers : test::PhysicsScene {};

TEST_F(Destroyers, DestroyTriggerRemovesWhatEntersAndDestroyOnTriggerRemovesItself) {
    for (bool destroyEntering : {true, false}) {
        SceneObject& zone = trigger("zone", {0, 0, 0}, glm::vec3(2));
        if (destroyEntering) zone.addComponent<DestroyTrigger>();
        else zone.addComponent<DestroyOnTrigger>();
        // The ball starts inside the zone and has no gravity, so the overlap is there from the
        // first step and does not depend on a fall.
        Rigidbody& ball = bodyBox("ball", {0, 0, 0}, glm::vec3(0.5f));
        ball.setUseGravity(false);
        Ref<SceneObject> zoneRef(&zone), ballRef(&ball.object());
        steps(2);
        EXPECT_EQ(destroyEntering, !ballRef) << "destroy entering: " << destroyEntering;
        EXPECT_EQ(!destroyEntering, !zoneRef);
        // Whichever of the two survived is removed, so it cannot meet the zone or ball of the next
        // round.
        if (zoneRef) w.destroy(*zoneRef);
        if (ballRef) w.destroy(*ballRef);
        steps(1);
    }
}

} // namespace
} // namespace yb
