// The rules of Ninja on presents built in code: the spawn line, the throw timing and aim, the
// five taps and their effects and points, each present's own slow motion, and which presses tap.
#include "support/game_scene_test.h"

#include "engine/data/file_scenes.h"
#include "engine/physics.h"
#include "minigames/ninja/register.h"
#include "minigames/ninja/ninja.h"

#include <fmt/format.h>
#include <glm/gtc/epsilon.hpp>

#include <cmath>

namespace yb {
namespace {

// Presents sit on this layer, so the press test's mask is 1 << 8, and a collider on layer 0 falls
// outside it.
constexpr int kPresentLayer = 8;

// Builds the scene for each test in code: a template present, a spawn box, a centre and a game
// mode around them. Tests either let the mode throw or clear its throws and place presents
// themselves, then drive time with run and frame.
class NinjaTest : public test::GameSceneTest {
protected:
    // Component types are registered once for the whole suite, after the base has set itself up,
    // and not again for each test.
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerNinjaComponents();
    }
    void SetUp() override {
        test::GameSceneTest::SetUp();
        Physics::of(world).setGravity({0, 0, 0}); // steady speeds unless a test wants gravity
    }

    // A present of 1 kg on the present layer, without the world's gravity. Its finish effect is
    // a child that outlives it; its tap effect stands apart, so a test can watch it after the
    // present has gone.
    Res<Template> makePresent() {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Present");
        SceneObject& root = *tpl->root;
        root.setLayer(kPresentLayer);
        auto& body = root.addComponent<Rigidbody>();
        // NinjaObject adds gravity itself in onPhysicsStep, so the world's pull on the body would
        // count it twice.
        body.setUseGravity(false);
        // Drag would eat the spin while time passes, and the slow motion test expects exactly the
        // old spin back after a second and a half.
        body.setAngularDrag(0);
        root.addComponent<SphereCollider>();
        auto& present = root.addComponent<NinjaObject>();
        present.m_rigidThis = &body;
        auto& tapFx = world.createObject("Tap", nullptr, false);
        present.m_effectTap = &addEffect(tapFx, false);
        world.bringToLife(tapFx);
        present.m_effectFinished = &addEffect(world.createObject("Burst", &root.transform(), false), true);
        return Res<Template>(tpl);
    }
    // A Ninja game whose spawn line runs from x = -4 to 4 at y = -6, aiming at (0, 2, 0).
    GameModeNinja& makeNinja(const std::function<void(GameModeNinja&)>& configure = {}) {
        // The configure callback runs last, so it can replace any default set here, and before the
        // mode's onCreate, which measures the box and checks the template. Values that onCreate
        // computes itself, such as the spawn width, have to be set after this returns.
        auto& spawner = world.createObject("Spawner");
        spawner.transform().setPosition({0, -6, 0});
        auto& box = spawner.addComponent<BoxCollider>();
        // Presents start inside this box; as a trigger it does not push them off their course.
        box.setTrigger(true);
        box.setSize({8, 1, 1});
        auto& centre = world.createObject("Centre");
        centre.transform().setPosition({0, 2, 0});
        return makeGame<GameModeNinja>(45.0f, GameKey::Ninja, [&](GameModeNinja& mode) {
            mode.m_boxColSpawner = &box;
            mode.m_transCenter = &centre.transform();
            mode.m_prefab = makePresent();
            if (configure) configure(mode);
        });
    }
    // A present standing still at `at`, outside any throw.
    NinjaObject& place(const GameModeNinja& mode, glm::vec3 at) {
        // Cloning the mode's own template gives the same present a throw would, but without its
        // torque and impulse.
        SceneObject& clone = world.instantiate(*mode.m_prefab->root);
        clone.transform().setPosition(at);
        return *clone.getComponent<NinjaObject>();
    }
    // Thrown and placed presents have no parent, so looking at the roots finds them. The list is a
    // copy of plain pointers: it can be walked while presents are destroyed, but an entry is dead
    // once its present is.
    std::vector<NinjaObject*> presents() const {
        std::vector<NinjaObject*> out;
        for (auto& root : world.roots())
            if (auto* present = root->getComponent<NinjaObject>()) out.push_back(present);
        return out;
    }
    static bool playing(const Ref<SpecialEffect>& fx) { return fx->m_arParticles[0]->isPlaying(); }
    // Running, with the first throw taken away and no more to come: presents by hand only.
    void startByHand(GameModeNinja& mode) {
        // Starting throws one present at once, so the routine is stopped first and that present
        // removed after, leaving the game running with an empty field.
        startThroughMenu(mode);
        mode.stopAllRoutines();
        for (auto* present : presents())
            world.destroy(present->object());
        frame();
    }
};

TEST_F(NinjaTest, TheSpawnLineIsTheBoxsXExtentAtItsPosition) {
    struct Case {
        const char* name;
        glm::vec3 position, scale, size, centre, rotation;
        glm::vec3 left;
        float width;
    };
    // The scaled row works out as 3 * 4 = 12 wide, from 2 - 6 = -4. The turned row is 4 wide from
    // 2 - 2 = 0, the same as if its rotation and centre were zero.
    const Case cases[] = {
        {"plain box", {0, -6, 0}, {1, 1, 1}, {8, 1, 1}, {0, 0, 0}, {0, 0, 0}, {-4, -6, 0}, 8},
        {"scaled along x", {2, -5, 1}, {3, 2, 2}, {4, 1, 1}, {0, 0, 0}, {0, 0, 0}, {-4, -5, 1}, 12},
        {"turned and off-centre: both ignored", {2, -5, 1}, {1, 1, 1}, {4, 1, 1}, {5, 3, 0}, {0, 0, 30}, {0, -5, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& mode = makeNinja([&](GameModeNinja& m) {
            Transform& box = m.m_boxColSpawner->transform();
            box.setPosition(c.position);
            box.setLocalScale(c.scale);
            box.setLocalEulerAngles(c.rotation);
            m.m_boxColSpawner->setSize(c.size);
            m.m_boxColSpawner->setCenter(c.centre);
        });
        EXPECT_FLOAT_EQ(c.width, mode.m_fSpawnWidth);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(c.left, mode.m_v3SpawnPos, 1e-5f)));
        // Each case builds a whole game, so the last one is cleared before the next mode is made.
        clearScene();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NinjaTest, TheIntervalFollowsTheCurveFromTheSlowestToTheFastest) {
    struct Case {
        float remaining, interval;
    };
    auto& mode = makeNinja();
    mode.buttonStartGame();
    // With 33.75 of 45 seconds left a quarter has passed; the ease curve gives 3/16 - 2/64 =
    // 0.15625 there, so the interval is 1 - 0.7 * 0.15625 = 0.890625. The last two rows lie
    // outside the round and must hold the end values.
    for (const Case c : {Case{45, 1.0f}, Case{33.75f, 0.890625f}, Case{22.5f, 0.65f}, Case{11.25f, 0.409375f},
                         Case{0, 0.3f}, Case{-3, 0.3f}, Case{50, 1.0f}}) {
        SCOPED_TRACE(fmt::format("{} s left", c.remaining));
        mode.setFTimeRemaining(c.remaining);
        EXPECT_NEAR(c.interval, mode.fSpawnInterval(), 1e-5f);
    }
}

TEST_F(NinjaTest, ThrowsComeAtTheStartThenAfterEachIntervalAndStopWhenPausedOrFinished) {
    auto& mode = makeNinja();
    run(2.0);
    EXPECT_TRUE(presents().empty()); // nothing before the start
    mode.buttonStartGame();
    EXPECT_EQ(1u, presents().size()); // the first at once
    // The first wait is one second, so 0.95 seconds is just short of the second throw and the next
    // 0.1 carries it past.
    run(0.95);
    EXPECT_EQ(1u, presents().size());
    run(0.1);
    EXPECT_EQ(2u, presents().size()); // one second later
    // Five seconds would bring several more throws if the wait kept running during the pause.
    mode.togglePause();
    run(5.0);
    EXPECT_EQ(2u, presents().size());
    mode.togglePause();
    mode.finishGame();
    world.setTimeScale(1.0f); // the finish freezes the scene; the throws must have stopped too
    run(5.0);
    EXPECT_EQ(2u, presents().size());
}

TEST_F(NinjaTest, AThrowLeavesTheSpawnLineTowardsTheCentreWithinTheAngleAndForce) {
    struct Case {
        float angleDif;
        float forceMin, forceMax;
    };
    // Zero degrees with equal forces pins the throw exactly; the other rows open the angle, the
    // force or both.
    for (const Case c : {Case{0, 1, 1}, Case{0, 3, 5}, Case{15, 1, 2}, Case{40, 2, 2}}) {
        SCOPED_TRACE(fmt::format("{} degrees, force {} to {}", c.angleDif, c.forceMin, c.forceMax));
        auto& mode = makeNinja([&](GameModeNinja& m) {
            m.m_fThrowAngleDif = c.angleDif;
            m.m_fThrowForceMin = c.forceMin;
            m.m_fThrowForceMax = c.forceMax;
        });
        mode.buttonStartGame();
        mode.stopAllRoutines(); // throws by hand only
        const glm::vec3 centre = mode.m_transCenter->position();
        // Seeding before each throw makes a failure repeatable, and twenty seeds spread the
        // starts, angles and forces over their ranges.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            world.random().seed(seed);
            Rigidbody* body = mode.spawn();
            ASSERT_NE(nullptr, body);
            const glm::vec3 start = body->transform().position();
            EXPECT_FLOAT_EQ(-6.0f, start.y);
            EXPECT_GE(start.x, -4.0f);
            EXPECT_LE(start.x, 4.0f);
            const glm::vec3 v = body->velocity(); // a 1 kg body: the impulse itself
            EXPECT_GE(glm::length(v), c.forceMin - 1e-4f);
            EXPECT_LE(glm::length(v), c.forceMax + 1e-4f);
            // Start and centre both have z 0 and the turn is about z, so nothing may leave the
            // plane.
            EXPECT_NEAR(0.0f, v.z, 1e-5f);
            const glm::vec3 aim = glm::normalize(centre - start);
            // Rounding can lift the dot product of two unit vectors just above 1, where acos gives
            // NaN, hence the clamp.
            const float off = glm::degrees(std::acos(std::clamp(glm::dot(aim, glm::normalize(v)), -1.0f, 1.0f)));
            // Near 1 acos is coarse in floats: a single rounding step below 1 already reads as
            // about 0.02 degrees, which the margin of 0.05 covers.
            EXPECT_LE(off, c.angleDif + 0.05f);
        }
        clearScene();
    }
}

TEST_F(NinjaTest, ACentreOnTheSpawnLineThrowsStraightUp) {
    auto& mode = makeNinja([](GameModeNinja& m) {
        m.m_transCenter->setPosition({0, -6, 0});
        m.m_fThrowAngleDif = 0.0f;
    });
    // Set after creation because onCreate would overwrite both with the box's measurements. A
    // width of 0 makes the random offset 0, so start and centre coincide and the aim has no
    // length.
    mode.m_fSpawnWidth = 0.0f; // every throw starts at the centre itself
    mode.m_v3SpawnPos = {0, -6, 0};
    Rigidbody* body = mode.spawn();
    ASSERT_NE(nullptr, body);
    EXPECT_NEAR(0.0f, body->velocity().x, 1e-6f);
    // The weakest default impulse is 1 on a 1 kg body, so an upward speed above 0.9 holds for any
    // drawn force.
    EXPECT_GT(body->velocity().y, 0.9f);
}

TEST_F(NinjaTest, AThrowSpinsThePresentInItsFirstStepScaledByTheMaxRotation) {
    for (const float maxRotation : {0.0f, 1.0f}) {
        SCOPED_TRACE(maxRotation);
        auto& mode = makeNinja([&](GameModeNinja& m) { m.m_fMaxSpawnRotation = maxRotation; });
        // The seed must come before the start, which throws at once. Fixing it also avoids a
        // random torque that happens to be close to zero.
        world.random().seed(3);
        mode.buttonStartGame();
        Rigidbody& body = *presents().front()->m_rigidThis;
        // The torque shows in the spin only after a physics step has run, so the body is read
        // after two frames.
        frames(2);
        const float spin = glm::length(body.angularVelocity());
        if (maxRotation == 0.0f)
            EXPECT_FLOAT_EQ(0.0f, spin);
        else
            EXPECT_GT(spin, 0.1f);
        clearScene();
    }
}

TEST_F(NinjaTest, FiveTapsBurstThePresentForThreePointsAndOnlyTheFifthPlaysTheBurst) {
    auto& mode = makeNinja();
    startByHand(mode);
    NinjaObject& present = place(mode, {0, 0, 0});
    // These references are copied because the fifth tap destroys the present, and its own fields
    // can't be read after that.
    const Ref<SpecialEffect> tapFx = present.m_effectTap, burstFx = present.m_effectFinished;
    for (int tap = 1; tap <= 4; ++tap) {
        SCOPED_TRACE(tap);
        // Stopped before each tap, so a playing effect can only come from that tap and not from
        // the one before.
        tapFx->m_arParticles[0]->stop();
        present.tap();
        EXPECT_TRUE(playing(tapFx));
        EXPECT_FALSE(playing(burstFx));
        EXPECT_EQ(0, mode.iScore());
        frame();
    }
    tapFx->m_arParticles[0]->stop();
    present.tap();
    // The finishing tap returns before the tap effect is played, so the burst stands alone.
    EXPECT_FALSE(playing(tapFx));
    EXPECT_TRUE(playing(burstFx));
    EXPECT_EQ(3, mode.iScore());
    EXPECT_TRUE(presents().empty());
    ASSERT_TRUE(burstFx); // unparented: it outlives the present
    EXPECT_TRUE(playing(burstFx));
}

TEST_F(NinjaTest, ATapSlowsToAQuarterOnceAndFullSpeedReturnsOneSecondAfterTheLastTap) {
    auto& mode = makeNinja();
    startByHand(mode);
    NinjaObject& present = place(mode, {0, 0, 0});
    Rigidbody& body = *present.m_rigidThis;
    frame();
    // There is no gravity here, so only the time scale changes these speeds: at a quarter, 4
    // becomes 1, the spin of 2 becomes 0.5 and the mass of 1 becomes 4.
    body.setVelocity({0, 4, 0});
    body.setAngularVelocity({0, 0, 2});

    present.tap();
    EXPECT_TRUE(present.m_bSlow);
    EXPECT_FLOAT_EQ(4.0f, body.mass());
    EXPECT_NEAR(1.0f, body.velocity().y, 1e-4f);
    EXPECT_NEAR(0.5f, body.angularVelocity().z, 1e-4f);
    run(0.5);
    present.tap(); // slowed already: no further, but the second starts over
    EXPECT_NEAR(1.0f, body.velocity().y, 1e-4f);
    EXPECT_FLOAT_EQ(4.0f, body.mass());
    // Only 0.9 seconds have passed since the second tap; a timer left over from the first would
    // have ended by now.
    run(0.9); // 1.4 s after the first tap
    EXPECT_TRUE(present.m_bSlow);
    EXPECT_NEAR(1.0f, body.velocity().y, 1e-4f);
    // This reaches 1.05 seconds after the second tap, so the timer has run out and a ratio of 1 /
    // 0.25 = 4 undoes the slowing.
    run(0.15);
    EXPECT_FALSE(present.m_bSlow);
    EXPECT_FLOAT_EQ(1.0f, present.m_fTimeScale);
    EXPECT_NEAR(1.0f, body.mass(), 1e-5f);
    EXPECT_NEAR(4.0f, body.velocity().y, 1e-4f);
    EXPECT_NEAR(2.0f, body.angularVelocity().z, 1e-4f);
    EXPECT_EQ(2, present.m_iTapsReceived);
}

TEST_F(NinjaTest, GravityActsTimesThePresentsOwnTimeScale) {
    for (const float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(scale);
        auto& mode = makeNinja();
        startByHand(mode);
        Physics::of(world).setGravity({0, -10, 0});
        NinjaObject& present = place(mode, {0, 0, 0});
        frame();
        // Set directly and not by a tap, so no timer brings the scale back during the second that
        // is measured.
        present.setTimeScale(scale);
        // The frame before may already have added some fall, so only the change from here on is
        // compared.
        const float before = present.m_rigidThis->velocity().y;
        run(1.0);
        // The expected change is -10 at full scale and -2.5 at a quarter. The margin shrinks with
        // the scale and equals what gravity adds in 0.025 seconds.
        EXPECT_NEAR(-10.0f * scale, present.m_rigidThis->velocity().y - before, 0.25f * scale);
        Physics::of(world).setGravity({0, 0, 0});
        clearScene();
    }
}

TEST_F(NinjaTest, ATimeScaleOfZeroIsRefusedWithAnErrorLine) {
    auto& mode = makeNinja();
    NinjaObject& present = place(mode, {0, 0, 0});
    present.m_rigidThis->setVelocity({0, 4, 0});
    present.setTimeScale(0.0f);
    // Scale, mass and velocity must all be untouched: the refusal comes before the ratio is
    // formed, so no part of the change is applied.
    EXPECT_FLOAT_EQ(1.0f, present.m_fTimeScale);
    EXPECT_FLOAT_EQ(1.0f, present.m_rigidThis->mass());
    EXPECT_FLOAT_EQ(4.0f, present.m_rigidThis->velocity().y);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("NinjaObject")) << errors[0];
}

TEST_F(NinjaTest, APressTapsTheNearestPresentOnlyWhileRunningAndOnlyWhenItGoesDown) {
    enum class Setup { Running, BeforeStart, Paused, Finished, Shield, ShieldOffMask, Miss, Held };
    struct Case {
        const char* name;
        Setup setup;
        int taps;
    };
    // The expected count is the number of taps received, not points, since a single tap never
    // finishes a present here.
    const Case cases[] = {
        {"a press on a present", Setup::Running, 1},
        {"before the start", Setup::BeforeStart, 0},
        {"while paused", Setup::Paused, 0},
        {"after the finish", Setup::Finished, 0},
        {"a nearer collider on the mask shields it", Setup::Shield, 0},
        {"a nearer collider off the mask does not", Setup::ShieldOffMask, 1},
        {"a press beside it", Setup::Miss, 0},
        {"a press held for half a second", Setup::Held, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = makeCamera({0, 0, -10}, 5.0f);
        auto& mode = makeNinja();
        auto& toucher = mode.object().addComponent<NinjaToucher>();
        toucher.m_cam = &cam;
        toucher.m_layerMaskFloor = 1 << kPresentLayer;
        // Starting by hand keeps thrown presents out of the ray's way, so the placed one is the
        // only target.
        if (c.setup != Setup::BeforeStart) startByHand(mode);
        NinjaObject& present = place(mode, {0, 0, 0});
        if (c.setup == Setup::Shield || c.setup == Setup::ShieldOffMask) {
            auto& shield = world.createObject("Shield");
            shield.setLayer(c.setup == Setup::Shield ? kPresentLayer : 0);
            // The camera stands at z -10, so the shield is 7 units away and the present 10. It
            // carries no NinjaObject, so when the ray stops at it the press is spent and taps
            // nothing.
            shield.transform().setPosition({0, 0, -3});
            shield.addComponent<BoxCollider>();
        }
        if (c.setup == Setup::Paused) mode.togglePause();
        if (c.setup == Setup::Finished) mode.finishGame();
        frame();
        const glm::vec3 at = c.setup == Setup::Miss ? glm::vec3(2.5f, 0, 0) : glm::vec3(0.0f);
        const glm::vec2 pixel = glm::vec2(cam.worldToScreenPoint(at));
        // Thirty frames on the same pixel are one press; a toucher that acted on every held frame
        // would finish the present at the fifth.
        if (c.setup == Setup::Held)
            gesture(std::vector<glm::vec2>(30, pixel));
        else
            tap(pixel);
        EXPECT_EQ(c.taps, present.m_iTapsReceived);
        clearScene();
    }
}

TEST_F(NinjaTest, ABrokenTemplateIsReportedAndThrowsNothing) {
    auto& mode = makeNinja([](GameModeNinja& m) { m.m_prefab = Res<Template>(); });
    ASSERT_FALSE(errors.empty());
    // The box and the centre are in place, so the template is the only thing to report and its
    // line comes first.
    EXPECT_NE(std::string::npos, errors[0].find("GameModeNinja.m_prefab")) << errors[0];
    mode.buttonStartGame();
    // The routine keeps running through these two seconds and each spawn returns nullptr, which
    // must neither crash nor leave a clone.
    run(2.0);
    EXPECT_TRUE(presents().empty());
}

// The scene's catcher below the view takes away every present that falls back out of it, so a
// round never piles presents up; the scene itself loads without an error line.
TEST_F(NinjaTest, TheRealSceneRemovesPresentsThatFallOutOfView) {
    FileScenes scenes(world.service<Resources>());
    ASSERT_TRUE(scenes.build(world, "game_ninja"));
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* mode = GameMode::current<GameModeNinja>();
    ASSERT_NE(nullptr, mode);
    startThroughMenu(*mode);
    run(12.0); // a dozen throws, each about four seconds in the air
    // The lower bound fails if throws stop coming and the upper one if presents are not removed,
    // since about a dozen would then be left.
    EXPECT_GE(presents().size(), 2u);
    EXPECT_LE(presents().size(), 6u);
}

} // namespace
} // namespace yb
