// The rules of Trambopoline on a small stage built in code: the trampoline's turn by the
// pointer's sweep, its bounce, the catch box's score, the catcher's travel and the drops.
#include "support/game_scene_test.h"

#include "engine/data/file_scenes.h"
#include "engine/physics/physics.h"
#include "minigames/trambopoline/register.h"
#include "minigames/trambopoline/trambopoline.h"

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace yb {
namespace {

constexpr float kPi = 3.14159265f;

class TrambopolineTest : public test::GameSceneTest {
protected:
    // Hides the base fixture's function of the same name, so the base setup has to be called by
    // hand, and first.
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerTrambopolineComponents();
    }

    // The spawn line and the templates have to be set through configure, because the mode measures
    // and checks them in onCreate; assigning them to the returned mode would come too late.
    GameModeTrambopoline& makeMode(const std::function<void(GameModeTrambopoline&)>& configure = {}) {
        return makeGame<GameModeTrambopoline>(45.0f, GameKey::Trambopoline, configure);
    }
    // The trampoline at the origin, seen by an orthographic camera straight on; a flat box trigger.
    Trambopoline& makeTrampoline(float minAngle, float maxAngle, float startAngle = 0.0f) {
        cam = &makeCamera({0, 0, -20}, 5.0f);
        // The last argument holds the object back from coming to life, so that camera, limits and
        // force are set before bringToLife starts the component.
        auto& object = world.createObject("Trampoline", nullptr, false);
        object.transform().setEulerAngles({0, 0, startAngle});
        auto& box = object.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({3, 0.5f, 1});
        auto& t = object.addComponent<Trambopoline>();
        t.m_cam = cam;
        t.m_fMinAngle = minAngle;
        t.m_fMaxAngle = maxAngle;
        t.m_fForce = 4.0f;
        world.bringToLife(object);
        return t;
    }
    Rigidbody& makeBall(glm::vec3 at, glm::vec3 velocity, const std::string& name = "Ball") {
        return GameSceneTest::makeBall(at, velocity, 0.2f, name);
    }
    // Circles the pointer around the screen centre from `fromDeg` to `toDeg` in 10 steps.
    void circle(float fromDeg, float toDeg) {
        // The trampoline at the origin projects onto this pixel, so angles around it are the
        // angles the trampoline measures. The radius of 200 has no influence, since only the
        // direction counts.
        const glm::vec2 centre(640, 360);
        std::vector<glm::vec2> path;
        for (int i = 0; i <= 10; ++i) {
            // Eleven points including both ends. The widest sweep in these tests, 120 degrees,
            // moves 12 degrees per step, far below the half turn at which the shorter way round
            // would become ambiguous.
            const float a = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / 10.0f);
            path.push_back(centre + 200.0f * glm::vec2(std::cos(a), std::sin(a)));
        }
        gesture(path);
    }
    // Maps the upper half of the circle to negative angles, so a tilt of 30 degrees clockwise
    // reads -30 even if the transform reports 330.
    static float angleZ(const Trambopoline& t) {
        float a = t.object().transform().eulerAngles().z;
        return a > 180.0f ? a - 360.0f : a;
    }

    Camera* cam = nullptr;
};

TEST_F(TrambopolineTest, TheTurnFollowsThePointersSweepAroundTheCentreInsideTheRange) {
    // All angles are in degrees. The expected value is start + (to - from), held inside the
    // limits: the second row gives 10 + (160 - 200) = -30, while the fourth would reach 120 and
    // stops at 90.
    struct Case {
        const char* name;
        float minAngle, maxAngle, start, from, to, expected;
    };
    for (const Case c : {
             Case{"counter-clockwise raises the angle", -90, 90, 0, 0, 30, 30},
             Case{"clockwise lowers it", -90, 90, 10, 200, 160, -30},
             Case{"the sweep, not the pointer's direction", -90, 90, 0, 100, 120, 20},
             Case{"held at the upper end", -90, 90, 0, 0, 120, 90},
             Case{"held at the lower end", -90, 90, 0, 0, -120, -90},
             // The ends in reverse order still mean the range between them, never a flip.
             Case{"reversed ends, clockwise", 0, -67, 0, 90, -30, -67},
             Case{"reversed ends, counter-clockwise", 0, -67, -40, 0, 60, 0},
             Case{"a press without movement", -90, 90, 25, 45, 45, 25},
         }) {
        SCOPED_TRACE(c.name);
        auto& mode = makeMode();
        startThroughMenu(mode);
        auto& t = makeTrampoline(c.minAngle, c.maxAngle, c.start);
        frame();
        circle(c.from, c.to);
        EXPECT_NEAR(c.expected, angleZ(t), 0.05f);
        // Each row builds its own mode and trampoline, so the previous pair has to go before the
        // next row looks up the current mode.
        clearScene();
    }
}

TEST_F(TrambopolineTest, ANewPressReBasesTheDirectionSoTheTrampolineNeverJumps) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    auto& t = makeTrampoline(-90, 90);
    // The three gestures add 20, 0 and 10 degrees. If a press turned the trampoline instead of
    // only storing the direction, the jump from 20 to 150 would add 130 and drive it into the
    // limit at 90.
    circle(0, 20);
    circle(150, 150); // pressed on the far side: no sweep, no turn
    circle(-100, -90);
    EXPECT_NEAR(30.0f, angleZ(t), 0.05f);
}

TEST_F(TrambopolineTest, NeitherTurnNorTravelBeforeTheStartWhilePausedOrAfterTheEnd) {
    auto& mode = makeMode();
    auto& t = makeTrampoline(-90, 90);
    // The end points lie four units apart, so any travel of the catcher shows up as a changed
    // position.
    auto& catcher = world.createObject("Catcher", nullptr, false).addComponent<TrambopolineCatcher>();
    auto& top = world.createObject("Top");
    auto& bottom = world.createObject("Bottom");
    bottom.transform().setPosition({0, -4, 0});
    catcher.m_transPreview = &catcher.object().transform();
    catcher.m_transTop = &top.transform();
    catcher.m_transBottom = &bottom.transform();
    world.bringToLife(catcher.object());
    // Tries both kinds of movement at once: a 40 degree sweep for the trampoline and half a second
    // of time for the catcher. The position is compared exactly, because nothing may write to it
    // in these states.
    const auto still = [&](const char* when) {
        SCOPED_TRACE(when);
        const glm::vec3 at = catcher.object().transform().position();
        const float angle = angleZ(t);
        circle(0, 40);
        run(0.5);
        EXPECT_EQ(at, catcher.object().transform().position());
        EXPECT_FLOAT_EQ(angle, angleZ(t));
    };
    still("before the start");
    startThroughMenu(mode);
    mode.togglePause();
    still("paused");
    mode.togglePause();
    // Lets the catcher leave its starting point, so the last check also shows that it stays where
    // it is instead of returning to the top.
    run(1.0);
    // Using up the time makes the mode finish by itself within the following run; the assertion
    // makes sure the last check really happens in the finished state.
    mode.setFTimeRemaining(0.0f);
    run(0.5);
    ASSERT_EQ(GameState::Finished, mode.eGameMode());
    still("after the end");
}

TEST_F(TrambopolineTest, ABodyFallingInIsBouncedAlongTheTrampolinesUpDirection) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    makeTrampoline(-90, 90, -30);
    auto& ball = makeBall({0, 1.5f, 0}, {0, -3, 0});
    run(1.0);
    // The impulse of 4 N·s on 0.5 kg adds 8 m/s along up, which is turned 30° clockwise.
    const glm::vec3 expected = glm::vec3(0, -3, 0) + 8.0f * glm::vec3(std::sin(kPi / 6), std::cos(kPi / 6), 0);
    // With sin 30° = 0.5 and cos 30° = 0.866 the ball should leave at about (4, 3.93): the fall of
    // -3 stays in the sum, because the impulse adds to the velocity and does not replace it.
    EXPECT_NEAR(expected.x, ball.velocity().x, 1e-3f);
    EXPECT_NEAR(expected.y, ball.velocity().y, 1e-3f);
}

TEST_F(TrambopolineTest, EachBodyInTheCatchBoxScoresTwoAndVanishesAndMissesCountNothing) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    auto& box = makeTriggerBox("Catch Box", {2, 1, 1});
    box.addComponent<TrambopolineCatchBox>();
    world.bringToLife(box);
    frame();
    // At 4 units per second the two balls reach the centre of the box after 0.5 and 0.75 seconds,
    // well inside the run of 1.5. The third passes at x = 4, while the box ends at x = 1.
    makeBall({0, 2, 0}, {0, -4, 0});
    makeBall({0.5f, 3, 0}, {0, -4, 0});
    makeBall({4, 2, 0}, {0, -4, 0}, "Miss"); // falls past
    run(1.5);
    EXPECT_EQ(4, mode.iScore());
    // Caught bodies must be gone from the world, not just counted, so the names of the remaining
    // root bodies are compared.
    std::vector<std::string> balls;
    for (auto& root : world.roots())
        if (root->getComponent<Rigidbody>()) balls.push_back(root->name());
    EXPECT_EQ(std::vector<std::string>{"Miss"}, balls);
}

TEST_F(TrambopolineTest, TheCatcherTakesTwoSecondsAWayAtTheStartAndHalfASecondAtTheEnd) {
    auto& mode = makeMode();
    auto& catcher = world.createObject("Catcher", nullptr, false).addComponent<TrambopolineCatcher>();
    auto& top = world.createObject("Top");
    top.transform().setPosition({3, 4, 0});
    auto& bottom = world.createObject("Bottom");
    bottom.transform().setPosition({3, -4, 0});
    catcher.m_transPreview = &catcher.object().transform();
    catcher.m_transTop = &top.transform();
    catcher.m_transBottom = &bottom.transform();
    world.bringToLife(catcher.object());
    top.transform().setPosition({0, 100, 0}); // the end points were taken at creation
    startThroughMenu(mode);
    const auto y = [&] { return catcher.object().transform().position().y; };
    // On its way down from the top, eased: the blend is 3l² − 2l³ of the way fraction l.
    const float l = catcher.m_fLerpValue;
    // Shortly after the start the time for one way is still close to 2 seconds, so the fraction is
    // nearly time / 2; the tolerance covers the little it has already shrunk.
    EXPECT_NEAR(catcher.m_fTime / 2.0f, l, 0.01f);
    EXPECT_GT(l, 0.0f);
    // The way runs from y = 4 down 8 units to y = -4; halfway, at l = 0.5, the blend is 0.5 as
    // well and y is 0.
    EXPECT_NEAR(4.0f - 8.0f * (3 * l * l - 2 * l * l * l), y(), 1e-3f);
    EXPECT_NEAR(2.0f, catcher.m_fPingTime, 0.02f);
    const float before = catcher.m_fTime;
    int n = 0;
    // The factor turns negative on the frame that reaches the bottom. The cap of 600 frames, 10
    // seconds at 60 per second, ends the loop if the catcher never turns.
    for (; catcher.m_fDirectionFactor > 0 && n < 600; ++n)
        frame();
    EXPECT_NEAR(2.0f, before + static_cast<float>(n) / 60.0f, 0.05f);
    EXPECT_NEAR(-4.0f, y(), 0.01f);
    EXPECT_NEAR(2.0f, catcher.m_fPingTime, 0.05f);
    // The 0.1 second run has to end before the remaining 0.2 does: once the round is over the
    // catcher no longer updates its time per way.
    mode.setFTimeRemaining(0.2f);
    run(0.1);
    EXPECT_NEAR(0.5f, catcher.m_fPingTime, 0.01f);
}

TEST_F(TrambopolineTest, DropsComeAtOnceThenByTheBlendedIntervalWithAGrowingPush) {
    auto tpl = std::make_shared<Template>();
    tpl->root = world.createPrototype("Present");
    tpl->root->setLayer(8);
    Physics::of(world).setLayersCollide(8, 8, false); // overlapping drops would push each other
    tpl->root->addComponent<SphereCollider>();
    // Without gravity the vertical velocity comes from the push alone, which the checks below read
    // directly.
    tpl->root->addComponent<Rigidbody>().setUseGravity(false);
    auto& spawner = world.createObject("Spawn Line");
    spawner.transform().setPosition({1, 6, 0});
    spawner.transform().setLocalScale({2, 1, 1});
    auto& line = spawner.addComponent<BoxCollider>();
    line.setSize({3, 1, 1});
    line.setEnabled(false); // only its box is read, as in the scene
    auto& mode = makeMode([&](GameModeTrambopoline& m) {
        m.m_boxColSpawner = &line;
        m.m_arPrefabs = {Res<Template>(tpl)};
        m.m_fStartEmission = 0.5f;
        m.m_fEndEmission = 0.5f;
    });
    // The box is 3 wide and scaled by 2, so the line measures 6. Centred on x = 1 it reaches from
    // -2 to 4, and the spawn position is its left end.
    EXPECT_FLOAT_EQ(6.0f, mode.m_fSpawnWidth);
    EXPECT_EQ(glm::vec3(-2, 6, 0), mode.m_v3SpawnPos);
    const auto presents = [&] {
        std::vector<Rigidbody*> out;
        for (auto& root : world.roots())
            if (root->name() == "Present(Clone)") out.push_back(root->getComponent<Rigidbody>());
        return out;
    };
    mode.m_menu->startGame();
    // Stops on the frame of the first drop, so the run that follows is timed from that drop and
    // not from the press on the menu.
    for (int i = 0; i < 120 && presents().empty(); ++i)
        frame();
    ASSERT_EQ(GameState::Running, mode.eGameMode()) << "the first drops at once";
    // With an interval of 0.5 the second drop comes at 0.5 and the third would come at 1.0, so
    // after 0.75 there are exactly two.
    run(0.75);
    EXPECT_EQ(2u, presents().size());
    for (auto* body : presents()) {
        const glm::vec3 p = body->object().transform().position();
        EXPECT_TRUE(p.x >= -2.0f && p.x <= 4.0f) << p.x;
        EXPECT_NEAR(0.0f, body->velocity().y, 0.05f) << "no push at the start";
    }
    mode.setFTimeRemaining(0.5f);
    // Called directly, so that a drop is made this close to the end without waiting for the
    // interval.
    mode.spawn();
    run(0.05);
    // Relies on new roots being added at the end of the list, which makes the last present the
    // newest one.
    EXPECT_NEAR(-2.0f, presents().back()->velocity().y, 0.05f) << "a push of 2 on 1 kg at the end";
}

TEST_F(TrambopolineTest, BadTemplatesAndAMissingSpawnLineAreReportedAndNothingDrops) {
    auto bare = std::make_shared<Template>();
    bare->root = world.createPrototype("Bare");
    auto& mode = makeMode([&](GameModeTrambopoline& m) { m.m_arPrefabs = {Res<Template>(bare), Res<Template>()}; });
    // The spawn line is reported first, then each unusable template by its index; an absent
    // template counts just like one without a body.
    ASSERT_EQ(3u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Game: GameModeTrambopoline.m_boxColSpawner: missing"));
    EXPECT_NE(std::string::npos, errors[1].find("m_arPrefabs[0]: needs a template with a Rigidbody"));
    EXPECT_NE(std::string::npos, errors[2].find("m_arPrefabs[1]"));
    startThroughMenu(mode);
    run(1.0);
    for (auto& root : world.roots())
        EXPECT_EQ(std::string::npos, root->name().find("(Clone)")) << root->name();
}

// The real scene for a whole round with the trampoline tilted towards the basket: it loads without
// an error line, presents are caught and missed, and every one that left play has been removed,
// so the round never piles up bodies.
TEST_F(TrambopolineTest, TheSceneRemovesEveryPresentThatLeavesPlay) {
    registerPhysicsComponents();
    world.setSceneSource(std::make_unique<FileScenes>(world.service<Resources>()));
    world.loadScene("game_trambopoline");
    frame();
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* mode = GameMode::current<GameModeTrambopoline>();
    ASSERT_NE(nullptr, mode);
    startThroughMenu(*mode);
    const auto bodies = [&] {
        std::size_t n = 0;
        for (auto& root : world.roots())
            n += root->getComponent<Rigidbody>() ? 1 : 0;
        return n;
    };
    const glm::vec2 centre(534, 160); // where the wide screen shows the trampoline
    // From the right of the centre to the offset (173, -100), which lies at -30 degrees on nearly
    // the same radius: a clockwise sweep of 30 degrees. The trampoline then keeps that tilt for
    // the whole round.
    gesture(line(centre + glm::vec2(200, 0), centre + glm::vec2(173, -100), 6));
    std::size_t most = 0;
    while (mode->eGameMode() == GameState::Running) {
        frame();
        // The peak is taken on every frame, since a count at the end alone would miss a pile that
        // was cleared late.
        most = std::max(most, bodies());
    }
    EXPECT_GT(mode->iScore(), 10);
    EXPECT_LE(most, 16u);
    // A destroyed present must leave the physics world too; a body left behind there would make
    // the two counts differ.
    EXPECT_EQ(bodies(), Physics::of(world).bodyCount());
    for (auto& root : world.roots()) { // what is left is still in play
        if (root->getComponent<Rigidbody>()) {
            EXPECT_LT(std::abs(root->transform().position().x), 16.0f) << root->name();
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb
