#include "physics_fixture.h"

#include <optional>

namespace yb::test {
namespace {

using Notifications = PhysicsScene;

struct PassCase {
    const char* name;
    bool kinematicMover; // the mover is kinematic (driven) rather than falling
    bool triggerOnMover; // the trigger travels, the obstacle stands still
};

class Mover : public Behaviour {
    YB_COMPONENT(Mover)
public:
    glm::vec3 step{0, -0.1f, 0};
    void onPhysicsStep() override {
        auto* b = object().getComponent<Rigidbody>();
        b->movePosition(transform().position() + step);
    }
};

TEST_F(Notifications, BodyPassingThroughATriggerEntersOnceAndLeavesOnce) {
    const PassCase cases[] = {
        {"falling body, static trigger", false, false},
        {"kinematic body, static trigger", true, false},
        {"kinematic trigger, static box", true, true},
    };
    for (const PassCase& c : cases) {
        World fresh;
        auto& zone = fresh.createObject("zone");
        zone.addComponent<BoxCollider>().setSize({4, 1, 4});
        zone.getComponent<BoxCollider>()->setTrigger(!c.triggerOnMover);
        auto& mover = fresh.createObject("mover");
        mover.transform().setPosition({0, 4, 0});
        mover.addComponent<BoxCollider>().setTrigger(c.triggerOnMover);
        auto& body = mover.addComponent<Rigidbody>();
        if (c.kinematicMover) {
            body.setKinematic(true);
            mover.addComponent<Mover>();
        }
        auto& zoneProbe = zone.addComponent<PhysicsProbe>();
        auto& moverProbe = mover.addComponent<PhysicsProbe>();
        for (int i = 0; i < 150; ++i) fresh.frame(kFixedStep);
        ASSERT_LT(mover.transform().position().y, -3.f) << c.name;
        EXPECT_EQ(zoneProbe.events, (std::vector<std::string>{"enter:mover", "leave:mover"})) << c.name;
        EXPECT_EQ(moverProbe.events, (std::vector<std::string>{"enter:zone", "leave:zone"})) << c.name;
    }
}

TEST_F(Notifications, TwoCollidersOfOneBodyGiveTwoEntries) {
    trigger("catcher", {0, 0, 0}, {6, 1, 6});
    auto& probe = w.find("catcher")->addComponent<PhysicsProbe>();
    SceneObject& gift = w.createObject("gift");
    gift.transform().setPosition({0, 3, 0});
    gift.addComponent<Rigidbody>();
    SceneObject& left = w.createObject("left", &gift.transform());
    left.transform().setLocalPosition({-1, 0, 0});
    left.addComponent<BoxCollider>();
    SceneObject& right = w.createObject("right", &gift.transform());
    right.transform().setLocalPosition({1, 0, 0});
    right.addComponent<BoxCollider>();
    steps(60);
    EXPECT_EQ(probe.count("enter:left"), 1);
    EXPECT_EQ(probe.count("enter:right"), 1);
    EXPECT_EQ(probe.count("leave:left"), 1);
    EXPECT_EQ(probe.count("leave:right"), 1);
    EXPECT_EQ(left.getComponent<BoxCollider>()->attachedRigidbody(), gift.getComponent<Rigidbody>());
}

// Pairs of one-collider bodies are told apart by the collider each body holds: when a body gains
// a second collider and then loses its first, its pairs must follow what it holds now.
TEST_F(Notifications, ABodyThatChangesItsCollidersKeepsItsPairsApart) {
    floor();
    auto& probe = trigger("zone", {0, 1, 0}, {6, 4, 6}).addComponent<PhysicsProbe>();
    SceneObject& crate = w.createObject("crate");
    crate.transform().setPosition({0, 0.5f, 0});
    crate.addComponent<Rigidbody>();
    SceneObject& first = w.createObject("first", &crate.transform());
    first.addComponent<BoxCollider>();
    steps(60); // rests on the floor inside the zone, and falls asleep
    SceneObject& second = w.createObject("second", &crate.transform());
    second.transform().setLocalPosition({1.5f, 0, 0});
    second.addComponent<BoxCollider>();
    steps(5);
    w.destroy(first);
    steps(60);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter:first", "enter:second", "leave:first"}));
    // What falls on the crate now lands on the collider it has left.
    Rigidbody& dropped = bodyBox("dropped", {1.5f, 3, 0});
    auto& droppedProbe = dropped.object().addComponent<PhysicsProbe>();
    steps(200); // and both fall asleep on each other, still touching
    ASSERT_FALSE(droppedProbe.contacts.empty());
    EXPECT_EQ(droppedProbe.contacts.front().collider, second.getComponent<BoxCollider>());
    EXPECT_TRUE(dropped.isSleeping());
    EXPECT_EQ(droppedProbe.events, (std::vector<std::string>{"enter:zone", "begin:second"}));
}

TEST_F(Notifications, StaticCollidersAloneNeverMeet) {
    auto& probe = trigger("zone", {0, 0, 0}, {4, 4, 4}).addComponent<PhysicsProbe>();
    box("wall", {0, 0, 0});
    steps(5);
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(Notifications, LayerMatrixKeepsPairsApart) {
    floor();
    Rigidbody& ghost = bodyBox("ghost", {0, 2, 0});
    ghost.object().setLayer(9);
    physics().setLayersCollide(0, 9, false);
    EXPECT_FALSE(physics().layersCollide(9, 0));
    steps(60);
    EXPECT_LT(ghost.transform().position().y, -1.f); // fell through the floor
    physics().setLayersCollide(0, 9, true);
    ghost.transform().setPosition({0, 2, 0});
    ghost.setVelocity({0, 0, 0});
    steps(100);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.03f);
}

TEST_F(Notifications, SettingsComponentSetsMatrixAndGravityWhileActive) {
    SceneObject& s = w.createObject("settings");
    auto& settings = s.addComponent<PhysicsSettings>();
    EXPECT_TRUE(physics().layersCollide(8, 9));
    s.setActive(false);
    settings.gravity = {0, -1, 0};
    settings.ignoredLayerPairs = {{8, 9}, {8, 8}, {40, 1}};
    test::LogCapture log;
    s.setActive(true);
    EXPECT_FALSE(physics().layersCollide(9, 8));
    EXPECT_FALSE(physics().layersCollide(8, 8));
    EXPECT_TRUE(physics().layersCollide(9, 9));
    EXPECT_EQ(physics().gravity(), glm::vec3(0, -1, 0));
    EXPECT_EQ(log.errors.size(), 1u); // layer 40 does not exist
    s.setActive(false);
    EXPECT_TRUE(physics().layersCollide(8, 9));
    EXPECT_NEAR(physics().gravity().y, -9.81f, 1e-6f);
}

// A body resting inside a trigger, and the ways it can stop being there.
struct LeaveCase {
    const char* name;
    void (*leave)(World&, SceneObject& body);
    bool bodySideHears; // the departing object's own behaviours get the leave too
    bool onAShelf = false; // the body is a child of an object that carries it
};

TEST_F(Notifications, LeavingTheSimulationInsideATriggerReportsLeftOnce) {
    const LeaveCase cases[] = {
        {"deactivated", [](World&, SceneObject& o) { o.setActive(false); }, false},
        {"destroyed", [](World& w, SceneObject& o) { w.destroy(o); }, false},
        {"collider disabled", [](World&, SceneObject& o) { o.getComponent<Collider>()->setEnabled(false); }, true},
        {"collider destroyed", [](World& w, SceneObject& o) { w.destroy(*o.getComponent<Collider>()); }, true},
        // The leave comes a step later, when the child is no longer in its parent's hierarchy.
        {"destroyed, its parent stays", [](World& w, SceneObject& o) { w.destroy(o); }, false, true},
        {"destroyed with its parent", [](World& w, SceneObject& o) { w.destroy(*o.parent()); }, false, true},
    };
    for (const LeaveCase& c : cases) {
        World fresh;
        fresh.createObject("floor").addComponent<BoxCollider>().setSize({10, 1, 10});
        fresh.find("floor")->transform().setPosition({0, -0.5f, 0});
        SceneObject& zone = fresh.createObject("zone");
        zone.addComponent<BoxCollider>().setSize({4, 4, 4});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        auto& zoneProbe = zone.addComponent<PhysicsProbe>();
        Transform* shelf = c.onAShelf ? &fresh.createObject("shelf").transform() : nullptr;
        SceneObject& crate = fresh.createObject("crate", shelf);
        crate.transform().setPosition({0, 0.5f, 0});
        crate.addComponent<BoxCollider>();
        crate.addComponent<Rigidbody>();
        auto& crateProbe = crate.addComponent<PhysicsProbe>();
        for (int i = 0; i < 100; ++i) fresh.frame(kFixedStep); // settles, and may fall asleep
        ASSERT_EQ(zoneProbe.events, std::vector<std::string>{"enter:crate"}) << c.name;
        Ref<SceneObject> stillThere(&crate);
        c.leave(fresh, crate);
        for (int i = 0; i < 3; ++i) fresh.frame(kFixedStep);
        EXPECT_EQ(zoneProbe.events, (std::vector<std::string>{"enter:crate", "leave:crate"})) << c.name;
        if (stillThere) {
            EXPECT_EQ(crateProbe.count("leave:zone"), c.bodySideHears ? 1 : 0) << c.name;
        }
    }
}

TEST_F(Notifications, ReactivatedInsideATriggerEntersAgain) {
    floor();
    auto& probe = trigger("zone", {0, 1, 0}, {4, 4, 4}).addComponent<PhysicsProbe>();
    Rigidbody& crate = bodyBox("crate", {0, 0.5f, 0});
    steps(10);
    crate.object().setActive(false);
    steps(2);
    crate.object().setActive(true);
    steps(2);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter:crate", "leave:crate", "enter:crate"}));
}

TEST_F(Notifications, ContactsBeginWithPointsAndEndWhenApart) {
    SceneObject& ground = floor();
    auto& groundProbe = ground.addComponent<PhysicsProbe>();
    Rigidbody& crate = bodyBox("crate", {0, 2, 0});
    auto& crateProbe = crate.object().addComponent<PhysicsProbe>();
    steps(60);
    ASSERT_EQ(crateProbe.events, std::vector<std::string>{"begin:floor"});
    ASSERT_EQ(groundProbe.events, std::vector<std::string>{"begin:crate"});
    const Contact& c = crateProbe.contacts[0];
    EXPECT_EQ(c.thisCollider, crate.object().getComponent<Collider>());
    EXPECT_EQ(c.rigidbody, nullptr); // the floor is static
    ASSERT_FALSE(c.points.empty());
    EXPECT_NEAR(c.points[0].point.y, 0.f, 0.05f);
    EXPECT_NEAR(c.points[0].normal.y, 1.f, 1e-3f); // from the floor towards the crate
    EXPECT_GT(c.relativeVelocity.y, 3.f);         // the floor comes up at the falling crate
    EXPECT_NEAR(groundProbe.contacts[0].points[0].normal.y, -1.f, 1e-3f);
    EXPECT_EQ(groundProbe.contacts[0].rigidbody, &crate);

    crate.transform().setPosition({0, 5, 0});
    steps(1);
    EXPECT_EQ(crateProbe.events, (std::vector<std::string>{"begin:floor", "end:floor"}));
    EXPECT_EQ(groundProbe.events, (std::vector<std::string>{"begin:crate", "end:crate"}));
}

// A static collider or trigger that was off, or a new one in a destroyed one's place, meets what
// falls through and onto it as a fresh one does, where it stands now and at its size now.
TEST_F(Notifications, CollidersBackFromOffMeetAsFreshOnesDo) {
    using Meanwhile = SceneObject& (*)(World&, SceneObject&);
    static const auto offAndOn = [](SceneObject& o, auto&& whileOff) {
        o.setActive(false);
        o.world().frame(kFixedStep);
        whileOff(o);
        o.setActive(true);
    };
    struct Case {
        const char* name;
        Meanwhile meanwhile; // done to the slab and the zone before the crate falls
        float top;           // where the slab's top is then
    };
    const Case cases[] = {
        {"fresh", [](World&, SceneObject& o) -> SceneObject& { return o; }, 0.0f},
        {"deactivated and back", [](World&, SceneObject& o) -> SceneObject& {
             offAndOn(o, [](SceneObject&) {});
             return o;
         }, 0.0f},
        {"collider disabled and back", [](World& w, SceneObject& o) -> SceneObject& {
             o.getComponent<Collider>()->setEnabled(false);
             w.frame(kFixedStep);
             o.getComponent<Collider>()->setEnabled(true);
             return o;
         }, 0.0f},
        {"moved while off", [](World&, SceneObject& o) -> SceneObject& {
             offAndOn(o, [](SceneObject& x) { x.transform().setPosition(x.transform().position() - glm::vec3(0, 1, 0)); });
             return o;
         }, -1.0f},
        {"resized while off", [](World&, SceneObject& o) -> SceneObject& {
             offAndOn(o, [](SceneObject& x) {
                 auto* box = x.getComponent<BoxCollider>();
                 box->setSize(box->size() * glm::vec3(1, 2, 1));
             });
             return o;
         }, 0.5f},
        {"scaled", [](World&, SceneObject& o) -> SceneObject& {
             o.transform().setLocalScale({1, 2, 1});
             return o;
         }, 0.5f},
        {"destroyed, a new one in its place", [](World& w, SceneObject& o) -> SceneObject& {
             const std::string name = o.name();
             const glm::vec3 at = o.transform().position();
             const BoxCollider& old = *o.getComponent<BoxCollider>();
             const glm::vec3 size = old.size();
             const bool trigger = old.isTrigger();
             w.destroy(o);
             w.frame(kFixedStep);
             SceneObject& made = w.createObject(name);
             made.transform().setPosition(at);
             auto& box = made.addComponent<BoxCollider>();
             box.setSize(size);
             box.setTrigger(trigger);
             return made;
         }, 0.0f},
    };
    std::optional<float> freshMet;
    for (const Case& c : cases) {
        World fresh;
        SceneObject& slab = fresh.createObject("slab");
        slab.transform().setPosition({0, -0.5f, 0});
        slab.addComponent<BoxCollider>().setSize({20, 1, 20});
        SceneObject& zone = fresh.createObject("zone");
        zone.transform().setPosition({0, 3.5f, 0});
        zone.addComponent<BoxCollider>().setSize({4, 1, 4});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        fresh.frame(kFixedStep);
        c.meanwhile(fresh, slab);
        c.meanwhile(fresh, zone);
        fresh.frame(kFixedStep);
        Rigidbody& crate = fresh.createObject("crate").addComponent<Rigidbody>();
        crate.transform().setPosition({0, 6, 0});
        crate.object().addComponent<BoxCollider>();
        auto& probe = crate.object().addComponent<PhysicsProbe>();
        for (int i = 0; i < 150; ++i) fresh.frame(kFixedStep);
        EXPECT_EQ(probe.events, (std::vector<std::string>{"enter:zone", "leave:zone", "begin:slab"})) << c.name;
        EXPECT_NEAR(crate.transform().position().y, c.top + 0.5f, 0.03f) << c.name;
        ASSERT_EQ(probe.contacts.size(), 1u) << c.name;
        ASSERT_FALSE(probe.contacts[0].points.empty()) << c.name;
        // A fast crate meets the slab a little inside it; where the slab stands as it did, exactly
        // where it met the fresh one.
        const float met = probe.contacts[0].points[0].point.y;
        EXPECT_NEAR(met, c.top, 0.15f) << c.name;
        if (c.top == 0.0f) {
            if (!freshMet) freshMet = met;
            EXPECT_EQ(met, *freshMet) << c.name;
        }
        EXPECT_EQ(fresh.service<Physics>().collisionObjectCount(), 3u) << c.name; // nothing left over
    }
}

struct PickUp : Behaviour {
    YB_COMPONENT(PickUp)
    int picked = 0;
    void onTriggerEnter(Collider& c) override {
        ++picked;
        c.object().setActive(false);
    }
};

// Colliders without a body sleep while they stand still, so a field of them costs a step
// nothing; a pair they are in must still begin when either side moves and last while both rest.
TEST_F(Notifications, RestingStandalonesStillMeetWhatMovesAndKeepWhatRests) {
    struct Case {
        const char* name;
        bool moveTheTrigger; // the trigger is moved in code onto a body that has fallen asleep
    };
    for (const Case c : {Case{"a body falls into a resting trigger", false},
                         Case{"a trigger is moved onto a sleeping body", true}}) {
        World fresh;
        auto& ground = fresh.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({20, 1, 20});
        auto& zone = fresh.createObject("zone");
        zone.transform().setPosition({c.moveTheTrigger ? 8.0f : 0.0f, 0.5f, 0});
        zone.addComponent<BoxCollider>().setSize({3, 3, 3});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        auto& probe = zone.addComponent<PhysicsProbe>();
        auto& crate = fresh.createObject("crate");
        crate.transform().setPosition({0, 2, 0});
        crate.addComponent<BoxCollider>();
        auto& body = crate.addComponent<Rigidbody>();
        for (int i = 0; i < 200; ++i) fresh.frame(kFixedStep); // settles and, after 2 s at rest, sleeps
        ASSERT_TRUE(body.isSleeping()) << c.name;
        if (c.moveTheTrigger) {
            EXPECT_TRUE(probe.events.empty()) << c.name;
            zone.transform().setPosition({0, 0.5f, 0});
            fresh.frame(kFixedStep);
        }
        EXPECT_EQ(probe.events, (std::vector<std::string>{"enter:crate"})) << c.name;
        for (int i = 0; i < 200; ++i) fresh.frame(kFixedStep); // both at rest: still inside
        EXPECT_EQ(probe.events, (std::vector<std::string>{"enter:crate"})) << c.name;
    }
}

TEST_F(Notifications, HandlersMayDeactivateWhatTheyTouch) {
    // The pick-up pattern: a trigger that switches off whatever enters it.
    auto& pick = trigger("ball", {0, 0, 0}, {3, 3, 3}).addComponent<PickUp>();
    w.find("ball")->addComponent<Rigidbody>().setKinematic(true);
    for (int i = 0; i < 5; ++i) box("tile" + std::to_string(i), {float(i) * 0.3f - 0.6f, 0, 0});
    steps(3);
    EXPECT_EQ(pick.picked, 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(w.find("tile" + std::to_string(i))->activeSelf());
}

} // namespace
} // namespace yb::test
