// The rules of Snowball on small fields built in code: the score as a share of the tiles, the
// ball's growth, a tile picked up once, the tilt steering only while the game runs (from every
// tilt source alike), the camera's sway and the grid's layout.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/snowball/register.h"
#include "minigames/snowball/snowball.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace yb {
namespace {

class SnowballTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerSnowBallComponents();
    }

    // A tile as the scene's template has it: a flat trigger box on the ground.
    static Res<Template> tileTemplate(World& w) {
        auto tpl = std::make_shared<Template>();
        tpl->root = w.createPrototype("Tile");
        auto& box = tpl->root->addComponent<BoxCollider>();
        box.setSize({0.96f, 0.3f, 0.96f});
        box.setCenter({0, 0.15f, 0});
        box.setTrigger(true);
        return Res<Template>(tpl);
    }
    // A size x size field of tiles 1 apart, laid out by the grid.
    Transform& makeField(int size) {
        auto& object = world.createObject("Snow", nullptr, false);
        auto& grid = object.addComponent<SnowGrid>();
        grid.m_iSize = size;
        grid.m_goPrefab = tileTemplate(world);
        world.bringToLife(object);
        return object.transform();
    }
    // A field of `count` bare tiles, for the score alone.
    Transform& makeBareField(int count) {
        auto& snow = world.createObject("Snow");
        for (int i = 0; i < count; ++i)
            world.createObject(fmt::format("Tile {}", i), &snow.transform());
        return snow.transform();
    }
    GameModeSnowRoll& makeSnowGame(Transform& snow) {
        return makeGame<GameModeSnowRoll>(45.0f, GameKey::SnowBall,
                                          [&](GameModeSnowRoll& m) { m.m_transSnow = &snow; });
    }
    // A static 40 x 1 x 40 slab whose top is y = 0.
    void makeGround() {
        auto& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
    }
    // The ball as the scene has it: a body with a solid sphere and a wider trigger sphere.
    SceneObject& makeBall(glm::vec3 at, float force = 10.0f) {
        auto& ball = world.createObject("Ball", nullptr, false);
        ball.transform().setPosition(at);
        ball.addComponent<Rigidbody>();
        ball.addComponent<SphereCollider>();
        auto& trigger = ball.addComponent<SphereCollider>();
        trigger.setRadius(0.6f);
        trigger.setTrigger(true);
        ball.addComponent<SnowRoll>();
        ball.addComponent<TiltControl>().m_fForce = force;
        world.bringToLife(ball);
        return ball;
    }
    void tilt(glm::vec3 a) { world.service<Input>().setAcceleration(a); }
    glm::vec3 velocityOf(const SceneObject& ball) const { return ball.getComponent<Rigidbody>()->velocity(); }

    static int inactiveChildren(const Transform& t) {
        int n = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i)
            n += t.child(i).object().activeSelf() ? 0 : 1;
        return n;
    }
};

TEST_F(SnowballTest, TheScoreIsTheShareOfTilesPickedUpInWholePercentTruncated) {
    struct Case {
        int tiles, picked, score;
    };
    for (const Case c : {Case{576, 0, 0}, Case{576, 1, 0}, Case{576, 6, 1}, Case{576, 288, 50}, Case{576, 575, 99},
                         Case{576, 576, 100}, Case{3, 1, 33}, Case{3, 2, 66}, Case{3, 3, 100}, Case{7, 1, 14}}) {
        SCOPED_TRACE(fmt::format("{} of {}", c.picked, c.tiles));
        clearScene();
        auto& mode = makeSnowGame(makeBareField(c.tiles));
        EXPECT_EQ(c.tiles, mode.m_iFullSnow);
        mode.buttonStartGame();
        for (int i = 0; i < c.picked; ++i)
            mode.addScore(1);
        EXPECT_EQ(c.picked, mode.m_iRelativeScore);
        EXPECT_EQ(c.score, mode.iScore());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SnowballTest, EachTileMakesTheBallHeavierAndGrowsItLessTheBiggerItIs) {
    struct Case {
        int tiles;
        float scale, mass;
    };
    for (const Case c : {Case{1, 1.01f, 1.1f}, Case{2, 1.0199010f, 1.2f}, Case{3, 1.0297061f, 1.3f},
                         // the square of the scale grows by about twice the step a tile
                         Case{100, 1.7336433f, 11.0f}}) {
        SCOPED_TRACE(fmt::format("{} tiles", c.tiles));
        clearScene();
        auto& game = makeSnowGame(makeBareField(576));
        auto& ball = makeBall({0, 5, 0});
        for (int i = 0; i < c.tiles; ++i)
            ball.getComponent<SnowRoll>()->addSnow();
        EXPECT_NEAR(c.scale, ball.transform().localScale().x, 2e-4f);
        EXPECT_EQ(ball.transform().localScale().x, ball.transform().localScale().z);
        EXPECT_NEAR(c.mass, ball.getComponent<Rigidbody>()->mass(), 1e-4f);
        EXPECT_EQ(c.tiles, game.m_iRelativeScore);
    }
}

TEST_F(SnowballTest, ATileIsPickedUpOnceAndTheGroundNever) {
    makeGround();
    Transform& snow = makeField(5);
    auto& mode = makeSnowGame(snow);
    ASSERT_EQ(25, mode.m_iFullSnow);
    auto& ball = makeBall({0, 0.55f, 0});
    mode.buttonStartGame();
    run(1.0);
    const int picked = inactiveChildren(snow);
    EXPECT_GE(picked, 1);
    EXPECT_LT(picked, 25);
    EXPECT_EQ(picked, mode.m_iRelativeScore) << "both spheres of the ball meet each tile";
    EXPECT_TRUE(world.find("Ground")->activeSelf());
    run(1.0); // resting on the cleared spot picks up nothing more
    EXPECT_EQ(picked, mode.m_iRelativeScore);
    EXPECT_GT(ball.transform().localScale().x, 1.0f);
}

TEST_F(SnowballTest, TheForceFollowsEachTiltComponentThroughTheCurve) {
    struct Case {
        glm::vec3 acceleration, offset, force;
    };
    auto& ball = makeBall({0, 5, 0}, 10.0f);
    auto& control = *ball.getComponent<TiltControl>();
    for (const Case c : {Case{{0, 0, -1}, {0, 0, 0}, {0, 0, 0}},
                         Case{{1, 0, 0}, {0, 0, 0}, {10, 0, 0}},
                         Case{{-0.5f, 0.5f, -0.7f}, {0, 0, 0}, {-5, 0, 5}},
                         Case{{0, -0.5f, -0.86f}, {0, 0, 0}, {0, 0, -5}},
                         Case{{2, -3, 0}, {0, 0, 0}, {10, 0, -10}}, // beyond 1 acts like 1
                         Case{{0.2f, 0.7f, -0.7f}, {0.2f, 0.2f, 0}, {0, 0, 5}}}) {
        SCOPED_TRACE(fmt::format("tilt {} {} {}", c.acceleration.x, c.acceleration.y, c.acceleration.z));
        control.v3AccOffset = c.offset;
        const glm::vec3 f = control.v3Force(c.acceleration);
        EXPECT_NEAR(c.force.x, f.x, 1e-4f);
        EXPECT_EQ(0.0f, f.y);
        EXPECT_NEAR(c.force.z, f.z, 1e-4f);
    }
}

TEST_F(SnowballTest, TheTiltSteersOnlyWhileTheGameRuns) {
    makeGround();
    auto& mode = makeSnowGame(makeBareField(1));
    auto& ball = makeBall({0, 0.5f, 0});
    tilt({1, 0, 0});
    run(1.0); // before the start: no push may pile up for the first step
    tilt({0, 0, -1});
    mode.buttonStartGame();
    run(0.5);
    EXPECT_NEAR(0.0f, velocityOf(ball).x, 1e-3f);

    tilt({0, 1, 0});
    run(0.5);
    EXPECT_GT(velocityOf(ball).z, 0.5f);
    EXPECT_NEAR(0.0f, velocityOf(ball).x, 1e-3f);

    mode.togglePause();
    tilt({-1, 0, 0});
    run(1.0);
    mode.togglePause();
    tilt({0, 0, -1});
    const glm::vec3 before = velocityOf(ball);
    frame();
    EXPECT_NEAR(before.x, velocityOf(ball).x, 0.05f) << "no push saved up while paused";
}

// The push is made once a frame but piles up between physics steps: weighed by the frame's length,
// a fast screen rolls the ball no faster than a slow one.
TEST_F(SnowballTest, TheBallRollsAlikeAtAnyFrameRate) {
    std::vector<float> speeds;
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", fps));
        clearScene();
        makeGround();
        auto& mode = makeSnowGame(makeBareField(1));
        auto& ball = makeBall({0, 0.5f, 0});
        mode.buttonStartGame();
        tilt({1, 0, 0});
        for (int i = 0; i < static_cast<int>(fps); ++i) {
            world.service<Input>().beginFrame();
            world.frame(1.0f / fps);
        }
        speeds.push_back(velocityOf(ball).x);
        EXPECT_NEAR(speeds.front(), speeds.back(), 0.05f * speeds.front());
    }
}

// A desktop without a tilt sensor steers with a drag, the arrow keys or a stick; each must push the
// ball exactly as the device leaning that far would.
TEST_F(SnowballTest, EveryTiltSourcePushesTheBallAlike) {
    struct Case {
        const char* name;
        std::function<void(Input&)> lean; // a full lean to the right
    };
    const Case cases[] = {
        {"sensor", [](Input& in) { in.setAcceleration({1, 0, 0}); }},
        {"drag", [](Input& in) {
             in.onPointerDown({5, 5});
             in.onPointerMove({5 + virtual_tilt::kPointerFullTilt * 720, 5});
         }},
        {"arrow key", [](Input& in) { in.onKeyDown(Key::Right); }},
        {"stick", [](Input& in) { in.onGamepadStick(0, {1, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        Input& input = world.setService(std::make_unique<Input>()); // a fresh device for each
        input.setScreenSize(1280, 720);
        makeGround();
        auto& mode = makeSnowGame(makeBareField(1));
        auto& ball = makeBall({0, 0.5f, 0});
        mode.buttonStartGame();
        c.lean(input);
        const glm::vec3 force = ball.getComponent<TiltControl>()->v3Force(input.acceleration());
        EXPECT_NEAR(10.0f, force.x, 1e-4f);
        EXPECT_NEAR(0.0f, force.z, 1e-4f);
        run(0.5);
        EXPECT_GT(velocityOf(ball).x, 0.5f);
        EXPECT_NEAR(0.0f, velocityOf(ball).z, 1e-3f);
    }
}

TEST_F(SnowballTest, TheCameraSwaysAgainstTheSmoothedTiltAndLooksAtTheCentre) {
    struct Case {
        glm::vec3 acceleration;
        glm::vec2 sway; // of the settled camera, along world x and z
    };
    const glm::vec3 start{0, 20, -15};
    for (const Case c : {Case{{0, 0, -1}, {0, 0}}, Case{{1, 0, 0}, {-2, 0}}, Case{{0, -0.5f, -0.86f}, {0, 1}},
                         Case{{-3, 0.5f, 0}, {2, -1}}}) {
        SCOPED_TRACE(fmt::format("tilt {} {}", c.acceleration.x, c.acceleration.y));
        clearScene();
        makeSnowGame(makeBareField(1)); // not started: the camera sways all the same
        auto& cam = makeCamera(start);
        auto& look = cam.object().addComponent<LookAt>();
        look.m_fParalaxFactor = 2.0f;
        tilt(c.acceleration);
        frame();
        const glm::vec3 first = cam.transform().position() - start;
        EXPECT_NEAR(0.3f * c.sway.x, first.x, 1e-4f) << "a third of the way in one frame";
        EXPECT_NEAR(0.3f * c.sway.y, first.z, 1e-4f);
        frames(60);
        const glm::vec3 at = cam.transform().position();
        EXPECT_NEAR(start.x + c.sway.x, at.x, 1e-3f);
        EXPECT_EQ(start.y, at.y);
        EXPECT_NEAR(start.z + c.sway.y, at.z, 1e-3f);
        const glm::vec3 forward = cam.transform().forward();
        EXPECT_GT(glm::dot(forward, glm::normalize(-at)), 0.9999f) << "looking at the origin";
        EXPECT_GT(cam.transform().up().y, 0.0f) << "upright";
        EXPECT_NEAR(0.0f, cam.transform().up().x, 1e-4f) << "up stays square to world x";
    }
}

TEST_F(SnowballTest, TheGridLaysRowsAlongZCentredOnTheOriginUnderItsObject) {
    auto& object = world.createObject("Snow", nullptr, false);
    object.transform().setPosition({3, 1, 0});
    auto& grid = object.addComponent<SnowGrid>();
    grid.m_iSize = 2;
    grid.m_fSize = 1.5f;
    grid.m_goPrefab = tileTemplate(world);
    world.bringToLife(object);
    const glm::vec3 expected[] = {{-0.75f, 0, -0.75f}, {0.75f, 0, -0.75f}, {-0.75f, 0, 0.75f}, {0.75f, 0, 0.75f}};
    ASSERT_EQ(4u, object.transform().childCount());
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec3 p = object.transform().child(i).position();
        EXPECT_NEAR(expected[i].x, p.x, 1e-5f) << i;
        EXPECT_NEAR(expected[i].y, p.y, 1e-5f) << i;
        EXPECT_NEAR(expected[i].z, p.z, 1e-5f) << i;
    }

    clearScene();
    auto& mode = makeSnowGame(makeField(24)); // the default size; the grid comes first, as in the scene
    EXPECT_EQ(576, mode.m_iFullSnow);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SnowballTest, AFieldWithoutATemplateOrTilesSaysSoAndScoresNothing) {
    auto& object = world.createObject("Snow", nullptr, false);
    object.addComponent<SnowGrid>();
    world.bringToLife(object);
    auto& mode = makeSnowGame(object.transform());
    EXPECT_EQ(0u, object.transform().childCount());
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Snow: SnowGrid: no tile template in m_goPrefab", errors[0]);
    EXPECT_EQ("Game: GameModeSnowRoll: no snow tiles under m_transSnow", errors[1]);
    mode.buttonStartGame();
    mode.addScore(1);
    EXPECT_EQ(0, mode.iScore());
}

} // namespace
} // namespace yb
