/*
 * Checks the animator by stepping a small world and reading back poses, state names, playback
 * times and event counts. A door with a hinge and a glow carries two layers: one holds the states
 * that tests switch between, the other pulses the door's scale on its own clock. Each frame
 * advances the layers, which write to the objects named by their paths and call operations on the
 * Recorder. The last two tests use clip and track data directly, without a world.
 */
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace yb {
namespace {

// Counts calls of its bindable operations; `rewind` sends the animator back to "start".
class Recorder final : public Behaviour {
    YB_COMPONENT(Recorder)
public:
    int pings = 0;
    int rewinds = 0;
    void visit(FieldVisitor& v) override {
        // The base class visits its own fields first. The operations added after it are the names
        // that animation events can call.
        Behaviour::visit(v);
        v.op("ping", [this] { ++pings; });
        v.op("rewind", [this] {
            ++rewinds;
            // This runs inside the animator's own event call, so play() changes the state while a
            // step is still being worked through.
            object().getComponent<Animator>()->play("start");
        });
    }
};

class LogCapture {
public:
    // The sink holds a pointer to this object, so it must be taken out before the object dies. The
    // destructor puts the earlier sink back, which also lets captures nest as long as they end in
    // reverse order.
    LogCapture() {
        m_old = setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~LogCapture() { setLogSink(std::move(m_old)); }
    std::vector<std::string> errors;

private:
    LogSink m_old;
};

// The curve always spans 0 to 1 s, so in a clip of length 1 the normalised time is also the time
// in seconds.
PropertyCurve curve(std::string path, AnimProperty p, float from, float to) {
    return {std::move(path), p, Curve::linear(0, from, 1, to)};
}

AnimatorState state(std::string name, AnimationClip clip, bool loop = false, std::string next = "") {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.loop = loop;
    s.next = std::move(next);
    return s;
}

// A door: a hinge that turns, a glow that is switched on halfway through opening, and a
// second layer that pulses the door's own scale.
class AnimatorTest : public ::testing::Test {
protected:
    // Paths start at the object that carries the animator: "Hinge/Glow" goes down two levels, and
    // an empty path means the door itself.
    void SetUp() override {
        door = &w.createObject("door");
        hinge = &w.createObject("Hinge", &door->transform());
        glow = &w.createObject("Glow", &hinge->transform());
        recorder = &door->addComponent<Recorder>();

        AnimatorLayer base;
        // The default state is deliberately not the first in the list, so picking the first entry
        // would start the door in "open" and be noticed.
        base.defaultState = "start";
        base.states.push_back(state("open", {1, {curve("Hinge", AnimProperty::RotationY, 0, -90)},
                                             {{"Hinge/Glow", {{0, false}, {0.5f, true}}}},
                                             {{1, "", "Recorder.ping"}}}));
        base.states.push_back(state("start", {1, {curve("Hinge", AnimProperty::RotationY, 0, 0)},
                                              {{"Hinge/Glow", {{0, false}}}}, {}}));
        base.states.push_back(state("close", {1, {curve("Hinge", AnimProperty::RotationY, -90, 0)}, {}, {}},
                                    false, "start"));
        // This event names the operation alone, while "open" writes "Recorder.ping". Both forms
        // must reach the same counter.
        base.states.push_back(state("spin", {1, {curve("Hinge", AnimProperty::RotationZ, 0, 360)}, {},
                                             {{0.5f, "", "ping"}}}, true));
        base.states.push_back(state("jump", {1, {}, {}, {{0.5f, "", "rewind"}, {0.75f, "", "ping"}}}));
        AnimatorLayer pulse;
        pulse.states.push_back(state("pulse", {2, {{"", AnimProperty::ScaleX, Curve::linear(0, 1, 2, 2)}}, {}, {}}, true));

        // The layers are filled in before attaching, because the default pose is expected right
        // after set-up, before any frame has run. The plain pointer is taken first, since the move
        // leaves the shared one empty.
        auto a = std::make_shared<Animator>();
        a->layers = {base, pulse};
        anim = a.get();
        door->attach(std::move(a));
    }

    // Quarter seconds are exact in binary, so repeated steps add up without rounding and land
    // exactly on key and event times.
    void run(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) w.frame(dt);
    }
    float hingeY() const {
        // Angles are read back in the range 0 to 360, so a hinge at -90 reports 270. Values above
        // 180 are moved down by 360 to compare with the signed curve.
        float y = hinge->transform().localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }

    World w;
    SceneObject* door = nullptr;
    SceneObject* hinge = nullptr;
    SceneObject* glow = nullptr;
    Recorder* recorder = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsEachLayerInItsDefaultState) {
    EXPECT_EQ(anim->currentState(0), "start");
    EXPECT_EQ(anim->currentState(1), "pulse") << "no default named: the first state";
    EXPECT_EQ(anim->currentState(2), "") << "no such layer";
    EXPECT_FALSE(glow->activeSelf()) << "the default state's pose shows at once";
}

TEST_F(AnimatorTest, PlayChangesStateAndTimeAdvancesWithTheFrames) {
    anim->play("open");
    EXPECT_TRUE(anim->isInState("open"));
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 0);
    run(2);
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 0.5f);
    EXPECT_NEAR(hingeY(), -45, 1e-3f);
    EXPECT_TRUE(glow->activeSelf()) << "activity key at 0.5";
    // Three frames make 0.75 s. The hinge is at 0.75 * -90 = -67.5, while the pulse lasts 2 s and
    // is at 0.75 / 2 = 0.375, giving a scale of 1.375.
    run(1);
    EXPECT_NEAR(hingeY(), -67.5f, 1e-3f);
    EXPECT_FLOAT_EQ(anim->normalisedTime(1), 0.375f) << "the second layer runs on its own clock";
    EXPECT_FLOAT_EQ(door->transform().localScale().x, 1.375f);
}

TEST_F(AnimatorTest, AClampedStateHoldsItsEndAndAStateWithNextMovesOn) {
    anim->play("open");
    // Eight frames are 2 s, twice the clip's length, so the end is held for another second.
    run(8);
    EXPECT_TRUE(anim->isInState("open"));
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 1);
    EXPECT_NEAR(hingeY(), -90, 1e-3f);
    EXPECT_EQ(recorder->pings, 1) << "the end event fires once, however long the end is held";

    anim->play("close");
    run(5); // 1.25 s: the close ends after 1 s, the rest is played in "start"
    EXPECT_TRUE(anim->isInState("start"));
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 0.25f);
    EXPECT_NEAR(hingeY(), 0, 1e-3f);
    // "close" has no activity track, so the glow goes out only when "start" takes over and applies
    // its own key.
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(AnimatorTest, PlayingAtTheEndShowsTheEndPoseWithoutEvents) {
    // The third argument is the normalised time to start from. Starting at 1 counts the event at
    // the end as already passed, so the frames that follow don't fire it.
    anim->play("open", 0, 1);
    EXPECT_NEAR(hingeY(), -90, 1e-3f) << "no frame needed";
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 1);
    run(4);
    EXPECT_EQ(recorder->pings, 0);
}

TEST_F(AnimatorTest, ALoopingStateCountsPassesAndFiresItsEventOncePerPass) {
    anim->play("spin");
    run(10); // 2.5 s; the event at 0.5 of the third pass is not yet passed
    // The event times are 0.5, 1.5 and 2.5 s. The third falls exactly on the end of the last step
    // and belongs to the next one, so the count is 2 here and 3 a frame later.
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 2.5f);
    EXPECT_EQ(recorder->pings, 2);
    EXPECT_NEAR(hinge->transform().localEulerAngles().z, 180, 1e-3f);
    run(1);
    EXPECT_EQ(recorder->pings, 3);

    anim->play("spin", 0, 0.25f);
    // From 0.25 to 3.25 the step crosses 0.5, 1.5 and 2.5, so three pings are added to the earlier
    // three. A long frame must not merge or lose passes.
    run(1, 3.0f); // one long step across three passes
    EXPECT_EQ(recorder->pings, 6);
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 3.25f);
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsPlayback) {
    anim->play("open");
    run(1);
    w.setTimeScale(0);
    run(10);
    EXPECT_FLOAT_EQ(anim->normalisedTime(), 0.25f);
    EXPECT_EQ(recorder->pings, 0);
}

TEST_F(AnimatorTest, AnEventThatSwitchesStateStopsTheRestOfThatPass) {
    anim->play("jump");
    // Four frames would carry "jump" past both 0.5 and 0.75, so the second event would have fired
    // had the state gone on.
    run(4);
    EXPECT_EQ(recorder->rewinds, 1);
    EXPECT_EQ(recorder->pings, 0) << "the later event belonged to the state that was left";
    EXPECT_TRUE(anim->isInState("start"));
}

TEST_F(AnimatorTest, OneAnimatedAxisLeavesTheOtherRotationAxesAlone) {
    hinge->transform().setLocalEulerAngles({30, 0, 10});
    // The curve drives z alone: a quarter of 360 replaces the 10 set above with 90, while x must
    // keep its 30. A rotation written from the one curve would set x back to 0.
    anim->play("spin", 0, 0.25f);
    glm::vec3 e = hinge->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.z, 90, 1e-3f);
    run(1);
    e = hinge->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.z, 180, 1e-3f);
}

TEST_F(AnimatorTest, BadNamesAreLoggedAndChangeNothing) {
    LogCapture log;
    anim->play("open");
    // An unknown state and an unknown layer each log one error and leave "open" playing.
    anim->play("fly");
    anim->play("open", 5);
    EXPECT_TRUE(anim->isInState("open"));
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("fly"), std::string::npos);

    // Four things are wrong in this layer: the default state, the next state, the curve's path and
    // the event's operation. Their errors follow the two from above, so they take positions 2 to 5
    // in the list.
    AnimatorLayer broken;
    broken.defaultState = "missing";
    broken.states.push_back(state("only", {1, {curve("Nowhere", AnimProperty::PositionX, 0, 1)}, {},
                                           {{0.1f, "", "Recorder.nothing"}}}, false, "gone"));
    auto a = std::make_shared<Animator>();
    a->layers = {broken};
    Animator& other = *a;
    w.createObject("other").attach(std::move(a));
    run(8); // past the end: the missing next state is reported once, on entry
    // With the default missing the first state is used, and with no next state to go to the
    // animator stays in it after the end.
    EXPECT_TRUE(other.isInState("only"));
    ASSERT_EQ(log.errors.size(), 6u) << "default, next, path and event";
    EXPECT_NE(log.errors[3].find("gone"), std::string::npos);
    EXPECT_NE(log.errors[4].find("Nowhere"), std::string::npos);
    EXPECT_NE(log.errors[5].find("Recorder.nothing"), std::string::npos);
}

TEST_F(AnimatorTest, AClonedDoorAnimatesItsOwnParts) {
    SceneObject& copy = w.instantiate(*door);
    auto* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->layers.size(), 2u);
    EXPECT_EQ(copied->layers[0].states[0].clip.activity[0].keys.size(), 2u);
    EXPECT_TRUE(copied->isInState("start"));

    copied->play("open", 0, 1);
    // The copy's paths must lead to its own children. Targets carried over from the original would
    // turn the first door instead. The angle is read directly here, so -90 appears as 270.
    EXPECT_NEAR(copy.findChild("Hinge")->transform().localEulerAngles().y, 270, 1e-3f);
    EXPECT_NEAR(hingeY(), 0, 1e-3f) << "the original's hinge is untouched";
    EXPECT_TRUE(copy.findChild("Hinge/Glow")->activeSelf());
    EXPECT_FALSE(glow->activeSelf());
}

TEST(AnimationClip, LengthFallsBackToTheLastKeyOrEvent) {
    AnimationClip clip;
    // No length is set at first, so the latest time in any track decides: the curve ends at 0.75,
    // the activity key at 1.25 and then the event at 2. An explicit length wins even when keys lie
    // beyond it.
    clip.curves.push_back({"", AnimProperty::PositionX, Curve::linear(0, 0, 0.75f, 1)});
    clip.activity.push_back({"", {{1.25f, true}}});
    EXPECT_FLOAT_EQ(clip.effectiveLength(), 1.25f);
    clip.events.push_back({2, "", "x"});
    EXPECT_FLOAT_EQ(clip.effectiveLength(), 2);
    clip.length = 0.5f;
    EXPECT_FLOAT_EQ(clip.effectiveLength(), 0.5f);
}

TEST(ActivityTrack, TheLatestKeyAtOrBeforeTheTimeWins) {
    // The keys are out of order on purpose. At time 0 the earliest key, 0.2, gives false, while
    // the first one listed would give true. A key counts from its exact time, as 0.5 shows.
    ActivityTrack t{"", {{0.5f, true}, {0.2f, false}, {0.8f, false}}};
    EXPECT_FALSE(t.activeAt(0)) << "before the first key: its value";
    EXPECT_FALSE(t.activeAt(0.3f));
    EXPECT_TRUE(t.activeAt(0.5f));
    EXPECT_FALSE(t.activeAt(2));
}

} // namespace
} // namespace yb
