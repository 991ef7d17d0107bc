/*
 * Runs rigid bodies through whole physics steps and compares where they end up, how fast they move
 * and whether they sleep with values worked out by hand. The tests build objects in the fixture's
 * world w, push or change them, advance time mostly with steps(n), and read back through the
 * Transform, the Rigidbody or the Physics service. The numbers rest on a step of 0.02 s, so 50
 * steps make one second. Loops over case tables destroy their bodies at the end of each round,
 * because the next case starts in the same place. The last tests cover clones and scene loads,
 * where the count of simulated objects matters.
 */
#include "physics_fixture.h"

#include <glm/gtc/epsilon.hpp>

namespace yb::test {
namespace {

using Bodies = PhysicsScene;

// --- Falling and resting ---------------------------------------------------------------------

struct RestCase {
    const char* name;
    void (*shape)(SceneObject&);
    // This is the distance from the object's origin down to the lowest point of its shape, so it
    // goes negative when the shape lies wholly above the origin.
    float restY; // object height once at rest on a floor at y = 0
};

// The raised box has its centre 1 above the origin and reaches 0.5 below that centre, so it rests
// with the origin at 0.5 - 1 = -0.5. The scaled box is 3 high, which gives 1.5.
const RestCase kRestCases[] = {
    {"unit box", [](SceneObject& o) { o.addComponent<BoxCollider>(); }, 0.5f},
    {"flat box", [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({2, 0.4f, 2}); }, 0.2f},
    {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(0.3f); }, 0.3f},
    {"upright capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>(); }, 1.0f},
    {"box raised on its centre", [](SceneObject& o) { o.addComponent<BoxCollider>().setCenter({0, 1, 0}); }, -0.5f},
    {"scaled box", [](SceneObject& o) {
         o.transform().setLocalScale({1, 3, 1});
         o.addComponent<BoxCollider>();
     }, 1.5f},
    {"two boxes side by side", [](SceneObject& o) {
         // Both colliders belong to one body. With centres at -1 and 1 they leave a gap of 1 under
         // the origin, so the body must stand on both to stay level.
         o.addComponent<BoxCollider>().setCenter({-1, 0, 0});
         o.addComponent<BoxCollider>().setCenter({1, 0, 0});
     }, 0.5f},
};

TEST_F(Bodies, DroppedFromFiveUnitsComesToRestOnTheFloor) {
    floor();
    for (const RestCase& c : kRestCases) {
        SceneObject& o = w.createObject(c.name);
        o.transform().setPosition({0, 5, 0});
        c.shape(o);
        auto& body = o.addComponent<Rigidbody>();
        // Falling 5 units takes about one second, or 50 steps; the other 200 let bounces and
        // rocking die out before the speed is checked.
        steps(250);
        EXPECT_NEAR(o.transform().position().y, c.restY, 0.03f) << c.name;
        EXPECT_NEAR(glm::length(body.velocity()), 0.f, 0.02f) << c.name;
        EXPECT_NEAR(o.transform().position().x, 0.f, 0.01f) << c.name; // fell straight
        // Left in place, this object would catch the next one before it reached the floor.
        w.destroy(o);
    }
}

TEST_F(Bodies, FreeFallFollowsGravityStepByStep) {
    Rigidbody& b = bodyBox("box", {0, 100, 0});
    steps(50); // one second
    // Semi-implicit Euler: v = g t exactly, y slightly below the continuous ½ g t².
    EXPECT_NEAR(b.velocity().y, -9.81f, 1e-3f);
    // After n steps the drop is g·dt²·n(n+1)/2: 9.81 · 0.0004 · 1275 = 5.00, against 4.905 for the
    // continuous formula. The tolerance of 0.12 covers that difference of about 0.1.
    EXPECT_NEAR(b.transform().position().y, 100 - 0.5f * 9.81f, 0.12f);
    b.setUseGravity(false);
    // Turning gravity off ends the acceleration, not the motion, so the speed gained in the first
    // second must still be there ten steps later.
    const glm::vec3 v = b.velocity();
    steps(10);
    EXPECT_NEAR(b.velocity().y, v.y, 1e-4f);
}

struct Driver : Behaviour {
    YB_COMPONENT(Driver)
    Rigidbody* body = nullptr;
    // The target is taken from the current position, so the body advances 0.05 per step, 5 units
    // in 100 steps. The pointer is not checked, so body must be set before the first step.
    void onPhysicsStep() override { body->movePosition(body->transform().position() + glm::vec3(0.05f, 0, 0)); }
};

TEST_F(Bodies, KinematicBodyMovedEachStepPushesADynamicOne) {
    floor();
    Rigidbody& pusher = bodyBox("pusher", {-3, 0.5f, 0});
    pusher.setKinematic(true);
    Rigidbody& crate = bodyBox("crate", {0, 0.5f, 0});
    pusher.object().addComponent<Driver>().body = &pusher;
    auto& probe = crate.object().addComponent<PhysicsProbe>();
    steps(100); // the pusher travels 5 units, 2 of them before touching the crate
    EXPECT_NEAR(pusher.transform().position().x, 2.f, 1e-3f);
    // The pusher ends at 2, and unit boxes that touch have centres 1 apart, so the crate belongs
    // near 3 or beyond. The limit of 2.4 leaves room for some overlap.
    EXPECT_GT(crate.transform().position().x, 2.4f); // pushed ahead of the pusher
    // A push that lasts many steps is one contact, so it must begin once and not once per step.
    EXPECT_EQ(probe.count("begin:pusher"), 1);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f); // kinematic: no gravity
}

struct FreezeCase {
    const char* name;
    Constraints constraints;
    glm::vec3 force, torque;
    // Used as one flag per axis, and the test reads it with > 0. An axis left at 0 is not ignored:
    // the body must have moved along it.
    glm::vec3 fixedPosition; // 1 where the position must not change
    glm::vec3 fixedRotation; // 1 where the angular velocity must stay 0
};

// Flags are given as position x, y, z and then rotation x, y, z, which is how the rows below are
// to be read.
Constraints frozen(bool px, bool py, bool pz, bool rx, bool ry, bool rz) { return {px, py, pz, rx, ry, rz}; }

// Forces and torques also act along the frozen axes, so the constraints have something to
// withstand. The planar row freezes position z and rotation x and y together.
const FreezeCase kFreezeCases[] = {
    {"position x", frozen(1, 0, 0, 0, 0, 0), {50, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    {"position y and z", frozen(0, 1, 1, 0, 0, 0), {0, 50, 50}, {0, 0, 0}, {0, 1, 1}, {0, 0, 0}},
    {"all rotation", frozen(0, 0, 0, 1, 1, 1), {0, 0, 0}, {5, 5, 5}, {0, 0, 0}, {1, 1, 1}},
    {"planar (2D)", Constraints::planar(), {10, 10, 10}, {5, 5, 5}, {0, 0, 1}, {1, 1, 0}},
};

TEST_F(Bodies, FrozenAxesStayFrozen) {
    for (const FreezeCase& c : kFreezeCases) {
        Rigidbody& b = bodyBox(c.name, {1, 2, 3});
        b.setUseGravity(false);
        b.setConstraints(c.constraints);
        // This gives the free axes motion even where the row has no force: 30 steps at speed 1
        // cover about 0.6, well over the 0.1 asked for below. A frozen axis must lose its share.
        b.setVelocity({1, 1, 1});
        for (int i = 0; i < 30; ++i) {
            // Pushes are repeated before each step because a force acts for one step only.
            b.addForce(c.force);
            b.addTorque(c.torque);
            steps(1);
        }
        const glm::vec3 p = b.transform().position();
        const glm::vec3 start{1, 2, 3};
        for (int a = 0; a < 3; ++a) {
            if (c.fixedPosition[a] > 0) {
                EXPECT_NEAR(p[a], start[a], 1e-4f) << c.name << " axis " << a;
                // The velocity must be exactly zero here, since even a tiny remainder would add up
                // to drift.
                EXPECT_EQ(b.velocity()[a], 0.f) << c.name << " axis " << a;
            } else {
                EXPECT_GT(std::abs(p[a] - start[a]), 0.1f) << c.name << " axis " << a;
            }
            if (c.fixedRotation[a] > 0) {
                EXPECT_NEAR(b.angularVelocity()[a], 0.f, 1e-5f) << c.name << " axis " << a;
            }
        }
        if (c.constraints.isPlanar()) {
            EXPECT_TRUE(b.is2D());
            EXPECT_GT(std::abs(b.angularVelocity().z), 0.1f); // the turn about z stays free
        }
        w.destroy(b.object());
    }
}

struct ModeCase {
    ForceMode mode;
    float velocityAfterOneStep; // for 10 units on a 2 kg body
};

TEST_F(Bodies, ForceModesScaleByMassAndStepAsDocumented) {
    // With a step of 0.02 s the four speeds are 0.1, 0.2, 5 and 10. Only Force and Impulse divide
    // by the mass, and only Force and Acceleration multiply by the step.
    const ModeCase cases[] = {
        {ForceMode::Force, 10.f / 2 * kFixedStep},
        {ForceMode::Acceleration, 10.f * kFixedStep},
        {ForceMode::Impulse, 10.f / 2},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const ModeCase& c : cases) {
        Rigidbody& b = bodyBox("b", {0, 0, 0});
        b.setUseGravity(false);
        b.setMass(2);
        b.setAngularDrag(0);
        // One step first, so that the push meets a body already in the simulation; pushes given
        // earlier have their own test below.
        steps(1);
        b.addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.velocityAfterOneStep, 1e-4f) << int(c.mode);
        steps(5); // nothing keeps pushing
        EXPECT_NEAR(b.velocity().x, c.velocityAfterOneStep, 1e-4f) << int(c.mode);
        w.destroy(b.object());
    }
}

TEST_F(Bodies, TorqueInForceModeActsForOneStepOnly) {
    Rigidbody& b = bodyBox("spinner", {0, 0, 0});
    b.setUseGravity(false);
    b.setAngularDrag(0);
    steps(1);
    const float inertia = b.inertiaTensor().z; // a unit box of 1 kg: 1/6
    EXPECT_NEAR(inertia, 1.f / 6, 0.02f);
    b.addTorque({0, 0, 2});
    steps(1);
    const float w1 = b.angularVelocity().z;
    // With an inertia of 1/6 this is 2 · 6 · 0.02 = 0.24 radians per second.
    EXPECT_NEAR(w1, 2 / inertia * kFixedStep, 0.02f);
    steps(10);
    EXPECT_NEAR(b.angularVelocity().z, w1, 1e-4f);
    // The same torque as an impulse acts in full at once.
    b.addTorque({0, 0, 2}, ForceMode::Impulse);
    // Read without a step in between: the impulse must show in the angular velocity at once,
    // adding about 2 · 6 = 12.
    EXPECT_NEAR(b.angularVelocity().z, w1 + 2 / inertia, 0.1f);
}

// A clone pushed in the frame it was made has no Bullet body yet: the push must wait for it, and
// then act exactly as on a body that has been stepped once already.
TEST_F(Bodies, PushesGivenBeforeTheFirstStepActInIt) {
    struct Case {
        ForceMode mode;
        bool torque;
    };
    for (const Case c : {Case{ForceMode::Force, false}, Case{ForceMode::Acceleration, false},
                         Case{ForceMode::Force, true}, Case{ForceMode::Acceleration, true},
                         Case{ForceMode::Impulse, true}, Case{ForceMode::VelocityChange, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << (c.torque ? " torque" : " force"));
        auto push = [&](Rigidbody& b) {
            if (c.torque) b.addTorque({0, 0, 3}, c.mode);
            else b.addForce({3, 0, 0}, c.mode);
        };
        auto make = [&](const char* name) -> Rigidbody& {
            Rigidbody& b = bodyBox(name, {0, 0, 0});
            b.setUseGravity(false);
            b.setMass(2);
            // By the time they are compared, early has run two steps more since its push than late
            // has, so angular drag would make their spins differ.
            b.setAngularDrag(0);
            return b;
        };
        Rigidbody& early = make("early");
        push(early);
        steps(1);
        Rigidbody& late = make("late");
        // This step puts late into the simulation before it is pushed, which is the one thing that
        // sets it apart from early.
        steps(1);
        push(late);
        steps(1);
        // Without this check the comparison would also pass if both pushes were lost. The weakest
        // case, a force of 3 on 2 kg, gives 3 / 2 · 0.02 = 0.03.
        EXPECT_GT(glm::length(early.velocity()) + glm::length(early.angularVelocity()), 0.01f);
        EXPECT_NEAR(early.velocity().x, late.velocity().x, 1e-5f);
        EXPECT_NEAR(early.angularVelocity().z, late.angularVelocity().z, 1e-5f);
        w.destroy(early.object());
        w.destroy(late.object());
    }
}

TEST_F(Bodies, DragSlowsByTheDocumentedFactorPerStep) {
    Rigidbody& b = bodyBox("b", {0, 0, 0});
    b.setUseGravity(false);
    b.setDrag(5);
    b.setVelocity({1, 0, 0});
    steps(1);
    // The factor is 1 / (1 + 5 · 0.02) = 1 / 1.1, so the speed falls to about 0.909.
    EXPECT_NEAR(b.velocity().x, 1 / (1 + 5 * kFixedStep), 1e-4f);
}

TEST_F(Bodies, TimeScaleZeroFreezesEverythingAndOneResumesIt) {
    Rigidbody& b = bodyBox("b", {0, 10, 0});
    Rigidbody& spinner = bodyBox("spinner", {5, 10, 0});
    spinner.setUseGravity(false);
    spinner.setAngularVelocity({0, 0, 3});
    steps(5);
    w.setTimeScale(0);
    const glm::vec3 p = b.transform().position();
    const glm::quat q = spinner.transform().rotation();
    const glm::vec3 v = b.velocity();
    // Frames and not fixed steps: a full second of frame time passes, and at scale 0 none of it
    // may reach the simulation. That is why the values below are compared exactly.
    for (int i = 0; i < 60; ++i) w.frame(1.f / 60);
    EXPECT_EQ(b.transform().position(), p);
    EXPECT_EQ(spinner.transform().rotation(), q);
    EXPECT_EQ(b.velocity(), v);
    w.setTimeScale(1);
    steps(1);
    EXPECT_LT(b.transform().position().y, p.y);
    EXPECT_LT(b.velocity().y, v.y);
    EXPECT_NE(spinner.transform().rotation(), q);
}

TEST_F(Bodies, SleepingBodyWakesWhenTouchedOrWoken) {
    floor();
    Rigidbody& low = bodyBox("low", {0, 0.5f, 0});
    steps(10);
    low.sleep();
    // Resting on the floor is itself a contact, and it must not wake the body.
    steps(5);
    EXPECT_TRUE(low.isSleeping());
    low.wakeUp();
    EXPECT_FALSE(low.isSleeping());

    low.sleep();
    steps(1);
    // Its underside is at 2.5 and the top of the sleeping box at 1, so it falls 1.5 units in
    // roughly 28 steps. The loop allows 60 and stops at the first waking.
    Rigidbody& dropped = bodyBox("dropped", {0.2f, 3, 0});
    bool wokeByContact = false;
    for (int i = 0; i < 60 && !wokeByContact; ++i) {
        steps(1);
        wokeByContact = !low.isSleeping();
    }
    EXPECT_TRUE(wokeByContact);
    // Lying on the low box its centre would be near 1.5, so a height below 2 shows that it came
    // down that far.
    EXPECT_LT(dropped.transform().position().y, 2.f); // landed on it, not hovering

    low.sleep();
    low.addForce({0, 0, 100}, ForceMode::Impulse);
    EXPECT_FALSE(low.isSleeping());
}

TEST_F(Bodies, TeleportingTheTransformMovesTheBody) {
    Rigidbody& b = bodyBox("b", {0, 0, 0});
    b.setUseGravity(false);
    // The body must already be simulated at the old place, otherwise the move would only set where
    // it starts.
    steps(1);
    b.transform().setPosition({4, 5, 6});
    steps(1);
    EXPECT_NEAR(glm::distance(b.transform().position(), glm::vec3(4, 5, 6)), 0.f, 1e-4f);
    // The transform alone could be right while the body stayed behind, so the body's own centre is
    // checked too.
    EXPECT_NEAR(glm::distance(b.worldCenterOfMass(), glm::vec3(4, 5, 6)), 0.f, 1e-4f);
}

TEST_F(Bodies, GrowingObjectGrowsItsShape) {
    floor();
    Rigidbody& ball = w.createObject("ball").addComponent<Rigidbody>();
    ball.object().addComponent<SphereCollider>().setRadius(0.5f);
    ball.transform().setPosition({0, 0.5f, 0});
    steps(20);
    // The radius becomes 1 while the centre is still near 0.5, so the ball now reaches into the
    // floor and must be pushed up until its centre is at 1.
    ball.transform().setLocalScale(glm::vec3(2));
    steps(100);
    EXPECT_NEAR(ball.transform().position().y, 1.f, 0.03f);
}

TEST_F(Bodies, ClonesCarryBodyAndColliderValues) {
    Rigidbody& b = bodyBox("original", {0, 0, 0}, {2, 3, 4});
    b.setMass(7);
    b.setKinematic(true);
    b.setConstraints(Constraints::planar());
    b.object().getComponent<BoxCollider>()->setCenter({0, 1, 0});
    SceneObject& copy = w.instantiate(b.object());
    auto* cb = copy.getComponent<Rigidbody>();
    auto* cc = copy.getComponent<BoxCollider>();
    ASSERT_TRUE(cb && cc);
    EXPECT_EQ(cb->mass(), 7.f);
    EXPECT_TRUE(cb->isKinematic());
    EXPECT_TRUE(cb->is2D());
    EXPECT_EQ(cc->size(), glm::vec3(2, 3, 4));
    EXPECT_EQ(cc->center(), glm::vec3(0, 1, 0));
    steps(1);
    // Counted after a step, when both original and copy have entered the simulation; being
    // kinematic does not keep them out of the count.
    EXPECT_EQ(physics().bodyCount(), 2u);
}

// A scene source that builds a small pile: a floor, `n` bodies, a trigger.
class PileScenes final : public SceneSource {
public:
    bool has(std::string_view name) const override { return name == "pile" || name == "empty"; }
    std::vector<std::string> names() const override { return {"pile", "empty"}; }
    bool build(World& w, std::string_view name) override {
        // An empty scene is built successfully by adding nothing, which is not the same as
        // failing.
        if (name == "empty") return true;
        SceneObject& root = w.createObject("root", nullptr, false);
        root.addComponent<BoxCollider>().setSize({10, 1, 10});
        for (int i = 0; i < 5; ++i) {
            SceneObject& o = w.createObject("crate", &root.transform(), false);
            // The floor's top is at 0.5 and the crates' centres are at 1, 2, 3, 4 and 5, so the
            // unit boxes start face to face without overlapping.
            o.transform().setLocalPosition({0, 1.f + i, 0});
            o.addComponent<BoxCollider>();
            o.addComponent<Rigidbody>();
        }
        SceneObject& zone = w.createObject("zone", &root.transform(), false);
        zone.addComponent<BoxCollider>().setTrigger(true);
        // The tree is put together first and brought to life in one call, once its objects have
        // their parents, places and components.
        w.bringToLife(root);
        return true;
    }
};

TEST_F(Bodies, SceneLoadLeavesNoBodyBehind) {
    w.setSceneSource(std::make_unique<PileScenes>());
    // From the second round on, the scene replaces an earlier copy of itself, so anything left
    // behind would raise the counts.
    for (int round = 0; round < 3; ++round) {
        w.loadScene("pile");
        steps(20);
        EXPECT_EQ(physics().bodyCount(), 5u);
        // Five crates, the floor and the trigger zone; the last two have no Rigidbody, so they are
        // missing from bodyCount.
        EXPECT_EQ(physics().collisionObjectCount(), 7u);
    }
    w.loadScene("empty");
    steps(1);
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(physics().collisionObjectCount(), 0u);
}

} // namespace
} // namespace yb::test
