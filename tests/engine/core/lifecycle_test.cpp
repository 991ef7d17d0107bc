#include "support/counting_new.h"
#include "probe.h"

#include <gtest/gtest.h>

namespace yb::test {
namespace {

// Probes normally arrive with the object already live; this helper attaches with a journal set
// before the creation step runs.
Probe& addProbe(SceneObject& o, Journal& j, std::string tag) {
    auto p = std::make_shared<Probe>();
    p->journal = &j;
    p->tag = std::move(tag);
    Probe& ref = *p;
    o.attach(std::move(p));
    return ref;
}

TEST(Lifecycle, StepsRunInOrderAcrossTwoFrames) {
    Journal j;
    World w;
    addProbe(w.createObject("a"), j, "a");
    w.setTimeScale(0); // no physics steps: only the per-frame order
    w.frame(1 / 60.f);
    w.frame(1 / 60.f);
    Journal expected{"a:create", "a:enable", "a:first", "a:frame", "a:after", "a:frame", "a:after"};
    EXPECT_EQ(j, expected);
}

// Overrides only its first-frame and physics steps; everything else is Behaviour's.
struct FirstAndPhysics : Behaviour {
    YB_COMPONENT(FirstAndPhysics)
    Journal* journal = nullptr;
    void onFirstFrame() override { journal->push_back("f:first"); }
    void onPhysicsStep() override { journal->push_back("f:physics"); }
};
// Inherits its steps: they count as its own.
struct LaterProbe : Probe {
    YB_COMPONENT(LaterProbe)
};
struct Hookless : Behaviour {
    YB_COMPONENT(Hookless)
};

static_assert(behaviourHooksOf<Hookless>() == 0);
static_assert(behaviourHooksOf<FirstAndPhysics>() == (kHookFirstFrame | kHookPhysicsStep));
static_assert(behaviourHooksOf<LaterProbe>() == (kHookFirstFrame | kHookFrame | kHookPhysicsStep | kHookAfterFrame));
static_assert(behaviourHooksOf<Transform>() == 0);

TEST(Lifecycle, OnlyOverriddenStepsAreCalledInCreationOrder) {
    Journal j;
    World w;
    SceneObject& o = w.createObject("o");
    addProbe(o, j, "a");
    o.addComponent<FirstAndPhysics>().journal = &j;
    o.addComponent<Hookless>();
    addProbe(o, j, "b");
    j.clear();
    w.frame(0.02f); // one fixed step, then the frame
    w.frame(0.02f);
    Journal expected{"a:first", "a:physics", "f:first", "f:physics", "b:first", "b:physics",
                     "a:frame", "b:frame", "a:after", "b:after",
                     "a:physics", "f:physics", "b:physics", "a:frame", "b:frame", "a:after", "b:after"};
    EXPECT_EQ(j, expected);
    EXPECT_EQ(w.behaviourCount(), 4u);
}

TEST(Lifecycle, FirstFrameStepWithoutPhysicsRunsAtTheFrame) {
    Journal j;
    World w;
    w.setTimeScale(0);
    SceneObject& o = w.createObject("o");
    addProbe(o, j, "a");
    auto& f = o.addComponent<FirstAndPhysics>();
    f.journal = &j;
    f.setEnabled(false); // a disabled behaviour waits with its first-frame step
    j.clear();
    w.frame(1 / 60.f);
    f.setEnabled(true);
    w.frame(1 / 60.f);
    Journal expected{"a:first", "a:frame", "a:after", "a:frame", "f:first", "a:after"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, PhysicsStepsComeFirstAndCountScaledTime) {
    Journal j;
    World w;
    addProbe(w.createObject("a"), j, "a");
    j.clear();
    w.frame(0.05f); // 2.5 fixed steps worth: two now, the half carries over
    Journal expected{"a:first", "a:physics", "a:physics", "a:frame", "a:after"};
    EXPECT_EQ(j, expected);
    j.clear();
    w.frame(0.01f); // 0.01 + 0.01 carried = one step
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:physics"), 1);
    j.clear();
    w.setTimeScale(0);
    w.frame(1.f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:physics"), 0);
}

TEST(Lifecycle, CatchUpIsCappedAtAThirdOfASecond) {
    Journal j;
    World w;
    addProbe(w.createObject("a"), j, "a");
    w.frame(5.f);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:physics"), 16); // floor((1/3) / 0.02)
}

TEST(Lifecycle, InactiveObjectCreatesOnFirstActivation) {
    Journal j;
    World w;
    SceneObject& o = w.createObject("a");
    o.setActive(false);
    Probe& p = addProbe(o, j, "a");
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(p.isCreated());
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    Journal expected{"a:create", "a:enable", "a:disable", "a:enable"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, ChildFollowsParentActivity) {
    Journal j;
    World w;
    SceneObject& parent = w.createObject("parent");
    SceneObject& child = w.createObject("child", &parent.transform());
    addProbe(child, j, "c");
    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    w.frame(0.016f);
    Journal expected{"c:create", "c:enable", "c:disable"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, DisabledBehaviourIsCreatedButNotStepped) {
    Journal j;
    World w;
    w.setTimeScale(0);
    SceneObject& o = w.createObject("a");
    o.setActive(false);
    Probe& p = addProbe(o, j, "a");
    p.setEnabled(false);
    o.setActive(true);
    w.frame(0.016f);
    EXPECT_EQ(j, Journal{"a:create"});
    p.setEnabled(true);
    w.frame(0.016f);
    Journal expected{"a:create", "a:enable", "a:first", "a:frame", "a:after"};
    EXPECT_EQ(j, expected);
}

// Switches another behaviour on or off from its own per-frame step.
struct Switcher : Behaviour {
    YB_COMPONENT(Switcher)
    Behaviour* other = nullptr;
    bool on = true;
    void onFrame() override { other->setEnabled(on); }
};

// The walks keep each behaviour's state beside it: switching one during a walk must tell on its
// own turn in that walk, and closing the holes left by many destroyed ones must keep each state
// with its behaviour.
TEST(Lifecycle, SwitchingDuringAWalkTellsAtOnceAndSurvivesClosingTheHoles) {
    Journal j;
    World w;
    w.setTimeScale(0);
    auto& switcher = w.createObject("s").addComponent<Switcher>();
    std::vector<Probe*> probes;
    for (int i = 0; i < 100; ++i) probes.push_back(&addProbe(w.createObject("p"), j, std::to_string(i)));
    switcher.other = probes.back();
    w.frame(0.016f);
    for (int i = 0; i < 90; ++i) w.destroy(probes[i]->object());
    // What a frame writes: `first`, then the probes' frame and after steps from 90 to `last`.
    auto frameOf = [](std::string first, int last) {
        Journal out{std::move(first)};
        for (const char* step : {"frame", "after"})
            for (int i = 90; i <= last; ++i) out.push_back(std::to_string(i) + ":" + step);
        return out;
    };

    switcher.on = false;
    j.clear();
    w.frame(0.016f); // the destroyed ones' holes close at its end
    EXPECT_EQ(j, frameOf("99:disable", 98));

    switcher.on = true;
    j.clear();
    w.frame(0.016f);
    EXPECT_EQ(j, frameOf("99:enable", 99));
}

struct Killer : Behaviour {
    YB_COMPONENT(Killer)
    Ref<SceneObject> victim;
    void onFrame() override {
        if (victim) world().destroy(*victim);
    }
};

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoAbsent) {
    Journal j;
    World w;
    SceneObject& a = w.createObject("a");
    SceneObject& b = w.createObject("b");
    Probe& pa = addProbe(a, j, "a");
    addProbe(b, j, "b");
    Ref<SceneObject> handleB(&b);
    Ref<Probe> handlePa(&pa);

    w.setTimeScale(0);
    auto& killer = w.createObject("killer").addComponent<Killer>();
    killer.victim = &b;
    j.clear();
    w.frame(0.016f);
    // b is still stepped this frame (after a), then destroyed after the after-frame steps.
    Journal expected{"a:first", "a:frame", "b:first", "b:frame", "a:after", "b:after", "b:disable", "b:destroy"};
    EXPECT_EQ(j, expected);
    EXPECT_FALSE(handleB);
    EXPECT_TRUE(handlePa);
    w.destroy(a); // outside a frame: at once
    EXPECT_FALSE(handlePa);
    EXPECT_EQ(w.find("a"), nullptr);
}

// Removes its own object as soon as it is created (a duplicate service does this).
struct SelfRemover : Behaviour {
    YB_COMPONENT(SelfRemover)
    void onCreate() override { world().destroy(object()); }
};

TEST(Lifecycle, ACreationStepOutsideAFrameMayDestroyItsOwnObject) {
    World w;
    // Adding returns a usable component; the object goes with the next frame's destructions.
    SceneObject& a = w.createObject("a");
    Ref<SceneObject> handleA(&a);
    SelfRemover& remover = a.addComponent<SelfRemover>();
    EXPECT_EQ(&remover.object(), &a);
    EXPECT_TRUE(handleA);
    w.frame(0.016f);
    EXPECT_FALSE(handleA);

    // Activation returns nothing, so the object is gone when it returns.
    SceneObject& b = w.createObject("b");
    b.setActive(false);
    b.addComponent<SelfRemover>();
    Ref<SceneObject> handleB(&b);
    b.setActive(true);
    EXPECT_FALSE(handleB);
}

TEST(Lifecycle, DestroyingAParentTakesTheSubtree) {
    Journal j;
    World w;
    SceneObject& parent = w.createObject("parent");
    SceneObject& child = w.createObject("child", &parent.transform());
    addProbe(child, j, "c");
    Ref<SceneObject> c(&child);
    w.destroy(parent);
    EXPECT_FALSE(c);
    EXPECT_EQ(j.back(), "c:destroy");
    EXPECT_EQ(w.behaviourCount(), 0u);
}

// Games destroy spawned trees all through play; taking one down must not allocate.
TEST(Lifecycle, DestroyingATreeAllocatesNothing) {
    World w;
    auto tree = [&w] {
        SceneObject& root = w.createObject("root");
        for (int i = 0; i < 3; ++i) {
            SceneObject& branch = w.createObject("branch", &root.transform());
            branch.addComponent<Hookless>();
            for (int k = 0; k < 3; ++k) w.createObject("leaf", &branch.transform());
        }
        return &root;
    };
    SceneObject* first = tree();
    SceneObject* second = tree();
    w.destroy(*first);
    const auto before = allocationsSoFar();
    w.destroy(*second);
    EXPECT_EQ(allocationsSoFar() - before, 0u);
    EXPECT_TRUE(w.roots().empty());
}

TEST(Lifecycle, AddingAComponentToAnActiveObjectCreatesItAtOnce) {
    Journal j;
    World w;
    SceneObject& o = w.createObject("a");
    w.frame(0.016f);
    addProbe(o, j, "late");
    Journal expected{"late:create", "late:enable"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    Journal j;
    World w;
    SceneObject& off = w.createObject("off");
    off.setActive(false);
    SceneObject& o = w.createObject("o");
    addProbe(o, j, "o");
    o.transform().setParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(j.back(), "o:disable");
    EXPECT_EQ(w.find("off/o"), &o);
    // A cycle is refused with an error line and changes nothing.
    LogCapture log;
    off.transform().setParent(&o.transform());
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(off.parent(), nullptr);
}

} // namespace
} // namespace yb::test
