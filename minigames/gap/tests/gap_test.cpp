// The rules of Gap on a small stage built in code: one cookie at a time and when the next one
// comes, the growing push, the paddle under the pointer, its knock, the goals; and the real scene.
#include "support/game_scene_test.h"

#include "engine/physics/physics.h"
#include "minigames/gap/gap.h"
#include "minigames/gap/register.h"

#include <glm/geometric.hpp>

namespace yb {
namespace {

class GapTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerGapComponents();
    }

    // A weightless cookie template of 1 kg, and a spawn line from x -2 to 4 at y 6.
    GameModeGap& makeMode() {
        cookie = std::make_shared<Template>();
        cookie->root = world.createPrototype("Cookie");
        cookie->root->addComponent<SphereCollider>();
        cookie->root->addComponent<Rigidbody>().setUseGravity(false);
        cookie->root->addComponent<GapObject>();
        auto& spawner = world.createObject("Spawn Line");
        spawner.transform().setPosition({1, 6, 0});
        spawner.transform().setLocalScale({2, 1, 1});
        auto& line = spawner.addComponent<BoxCollider>();
        line.setSize({3, 1, 1});
        line.setEnabled(false); // only its box is read, as in the scene
        return makeGame<GameModeGap>(45.0f, GameKey::Gap, [&](GameModeGap& m) {
            m.m_boxColSpawner = &line;
            m.m_arPrefabs = {Res<Template>(cookie)};
        });
    }
    std::vector<SceneObject*> cookies() const {
        std::vector<SceneObject*> out;
        for (auto& root : world.roots())
            if (root->getComponent<GapObject>()) out.push_back(root.get());
        return out;
    }
    // The paddle at the origin, seen straight on by an orthographic camera of half height 5.
    TrambopolineMovable& makePaddle(float force = 5.0f) {
        cam = &makeCamera({0, 0, -20}, 5.0f);
        auto& object = world.createObject("Paddle", nullptr, false);
        object.addComponent<BoxCollider>().setSize({2.4f, 0.4f, 1});
        object.addComponent<Rigidbody>().setKinematic(true);
        auto& paddle = object.addComponent<TrambopolineMovable>();
        paddle.m_cam = cam;
        paddle.m_fBounceForce = force;
        world.bringToLife(object);
        return paddle;
    }
    Rigidbody& makeBall(glm::vec3 at, glm::vec3 velocity) { return GameSceneTest::makeBall(at, velocity, 0.3f); }

    std::shared_ptr<Template> cookie;
    Camera* cam = nullptr;
};

TEST_F(GapTest, OneCookieAtATimeTheNextAsSoonAsTheLastIsGoneWhileTheGameRuns) {
    auto& mode = makeMode();
    EXPECT_FLOAT_EQ(6.0f, mode.m_fSpawnWidth);
    EXPECT_EQ(glm::vec3(-2, 6, 0), mode.m_v3SpawnPos);
    run(0.5);
    EXPECT_TRUE(cookies().empty()) << "nothing before the start";
    startThroughMenu(mode);
    ASSERT_EQ(1u, cookies().size()) << "the first drops at once";
    EXPECT_NEAR(0.0f, cookies().front()->getComponent<Rigidbody>()->velocity().y, 1e-4f) << "no push at the start";
    run(2.0);
    ASSERT_EQ(1u, cookies().size()) << "no more while it is in play";
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        Ref<SceneObject> last = cookies().front();
        xs.push_back(last->transform().position().x);
        EXPECT_TRUE(xs.back() >= -2.0f && xs.back() <= 4.0f) << xs.back();
        world.destroy(*last);
        frame();
        EXPECT_FALSE(last);
        ASSERT_EQ(1u, cookies().size());
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_GT(xs.back() - xs.front(), 1.0f) << "each at a new random point";
}

TEST_F(GapTest, ACookieGoneDuringAPauseBringsTheNextOnResumeAndNoneAfterTheEnd) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    mode.togglePause();
    world.destroy(*cookies().front());
    run(1.0);
    EXPECT_TRUE(cookies().empty()) << "nothing drops while paused";
    mode.togglePause();
    frame();
    EXPECT_EQ(1u, cookies().size()) << "the round goes on after the pause";
    mode.setFTimeRemaining(0.01f);
    frame();
    ASSERT_EQ(GameState::Finished, mode.eGameMode());
    world.destroy(*cookies().front());
    run(1.0);
    EXPECT_TRUE(cookies().empty());
}

// Torn down in one go with the cookie first, as a scene change may: the game mode hears of the
// cookie while it still lives, and yet nothing drops into whatever comes next.
TEST_F(GapTest, ACookieGoneWithItsSceneStartsNoDrop) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    world.destroy(*cookies().front());
    world.destroy(mode.object());
    run(0.5);
    EXPECT_TRUE(cookies().empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GapTest, ThePushGrowsFromTheSlowestToTheFastestOnTheEaseInOutCurve) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    struct Case {
        float elapsed, push; // fraction of the round; 2 · (3t² − 2t³)
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.3125f}, Case{0.5f, 1.0f}, Case{0.75f, 1.6875f},
                         Case{1.0f, 2.0f},
                         Case{1.2f, 2.0f}}) {
        SCOPED_TRACE(c.elapsed);
        mode.setFTimeRemaining(45.0f * (1.0f - c.elapsed));
        EXPECT_NEAR(c.push, mode.fFallForce(), 1e-4f);
    }
    // A real drop near the end: the time runs on by a frame before it comes.
    mode.setFTimeRemaining(0.05f);
    world.destroy(*cookies().front());
    frame();
    ASSERT_EQ(1u, cookies().size());
    const auto* body = cookies().front()->getComponent<Rigidbody>();
    frame();
    EXPECT_NEAR(-2.0f, body->velocity().y, 1e-3f) << "straight down on 1 kg";
    EXPECT_NEAR(0.0f, body->velocity().x, 1e-4f);
}

TEST_F(GapTest, ThePaddleJumpsUnderTheHeldPointerOnlyWhileTheGameRuns) {
    auto& mode = makeMode();
    auto& paddle = makePaddle();
    paddle.object().transform().setPosition({0, -3, 0});
    const auto x = [&] { return paddle.object().transform().position().x; };
    const auto dragTo = [&](float pixel) { gesture(line({640, 100}, {pixel, 100}, 3)); };
    dragTo(960);
    EXPECT_FLOAT_EQ(0.0f, x()) << "before the start";
    startThroughMenu(mode);
    dragTo(960); // 320 px right of the centre, 360 px to 5 m
    EXPECT_NEAR(320.0f / 72.0f, x(), 1e-3f);
    EXPECT_EQ(glm::vec3(x(), -3, 0), paddle.object().transform().position()) << "height and depth stay";
    tap({100, 700});
    EXPECT_NEAR(-7.5f, x(), 1e-3f) << "a jump, no smoothing";
    mode.togglePause();
    dragTo(960);
    EXPECT_NEAR(-7.5f, x(), 1e-3f) << "paused";
    mode.togglePause();
    mode.setFTimeRemaining(0.01f);
    frame();
    ASSERT_EQ(GameState::Finished, mode.eGameMode());
    dragTo(960);
    EXPECT_NEAR(-7.5f, x(), 1e-3f) << "after the end";
}

// After the knock the ball flies with no gravity, so it stays on the ray from the paddle's centre
// through the point where it was hit; the knock's speed is the force over its mass.
TEST_F(GapTest, AKnockSendsTheBodyStraightAwayFromThePaddlesCentreWhateverItsSpeed) {
    struct Case {
        const char* name;
        glm::vec3 at, velocity;
    };
    for (const Case c : {
             Case{"in the middle", {0, 1.5f, 0}, {0, -4, 0}},
             Case{"near the right end, fast", {1.0f, 2.5f, 0}, {0, -12, 0}},
             Case{"near the right end, slow", {1.0f, 1.5f, 0}, {0, -2, 0}},
             Case{"left, coming in sideways", {-1.6f, 1.5f, 0}, {3, -4, 0}},
         }) {
        SCOPED_TRACE(c.name);
        auto& mode = makeMode();
        startThroughMenu(mode);
        for (auto* o : cookies())
            world.destroy(*o);
        mode.m_arPrefabs.clear(); // no more drops in the way
        auto& paddle = makePaddle(5.0f);
        auto& ball = makeBall(c.at, c.velocity);
        run(1.0);
        const glm::vec3 from = ball.object().transform().position() - paddle.object().transform().position();
        EXPECT_NEAR(10.0f, glm::length(ball.velocity()), 0.05f);
        EXPECT_GT(glm::dot(glm::normalize(from), glm::normalize(ball.velocity())), 0.9995f);
        EXPECT_GT(ball.velocity().y, 0.0f);
        EXPECT_EQ(c.at.x > 0.0f, ball.velocity().x > 0.01f);
        EXPECT_EQ(c.at.x < 0.0f, ball.velocity().x < -0.01f);
        clearScene();
    }
}

TEST_F(GapTest, AGoalScoresItsPointsForEveryCookieThatEntersIt) {
    auto& mode = makeMode();
    startThroughMenu(mode);
    auto& box = makeTriggerBox("Jar", {2, 1, 1});
    box.addComponent<GapGoal>().m_iScore = 3;
    world.bringToLife(box);
    frame();
    makeBall({0, 2, 0}, {0, -4, 0});
    makeBall({0.5f, 3, 0}, {0, -4, 0});
    makeBall({4, 2, 0}, {0, -4, 0}); // falls past
    run(1.5);
    EXPECT_EQ(6, mode.iScore());
}

TEST_F(GapTest, BadTemplatesAndAMissingSpawnLineAreReportedAndNothingDrops) {
    auto unmarked = std::make_shared<Template>();
    unmarked->root = world.createPrototype("Unmarked");
    unmarked->root->addComponent<Rigidbody>();
    auto bare = std::make_shared<Template>();
    bare->root = world.createPrototype("Bare");
    auto& mode = makeGame<GameModeGap>(45.0f, GameKey::Gap, [&](GameModeGap& m) {
        m.m_arPrefabs = {Res<Template>(unmarked), Res<Template>(bare)};
    });
    ASSERT_EQ(3u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Game: GameModeGap.m_boxColSpawner: missing"));
    EXPECT_NE(std::string::npos, errors[1].find("m_arPrefabs[1]: needs a template with a Rigidbody"));
    EXPECT_NE(std::string::npos, errors[2].find("Game: GameModeGap.m_arPrefabs[0]: needs a GapObject on its root"));
    startThroughMenu(mode);
    run(1.0);
    EXPECT_TRUE(cookies().empty());
}

// The real scene for a whole round with a player who puts the paddle a little beside each
// cookie over the gap, towards the middle, so it is knocked out over the nearer roof: it loads
// without an error line, never has two cookies in play, scores, and a reload of the scene
// mid-round drops nothing into the new one.
TEST_F(GapTest, TheSceneKeepsOneCookieInPlayAndAPlayerWhoAimsScores) {
    auto* mode = loadGameScene<GameModeGap>("game_gap");
    ASSERT_NE(nullptr, mode);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const Camera* cam = world.find("Game Frame/Main Camera")->getComponent<Camera>();
    startThroughMenu(*mode);
    auto& input = world.service<Input>();
    std::size_t most = 0;
    bool held = false;
    while (mode->eGameMode() == GameState::Running) {
        input.beginFrame();
        const auto in = cookies();
        most = std::max(most, in.size());
        const glm::vec3 c = in.empty() ? glm::vec3(9.0f) : in.front()->transform().position();
        if (std::abs(c.x) < 1.6f) { // over the gap; one knocked out over a roof is left to land
            const glm::vec2 at(cam->worldToScreenPoint(c - glm::vec3(c.x < 0.0f ? -0.8f : 0.8f, 0, 0)));
            if (held)
                input.onPointerMove(at);
            else
                input.onPointerDown(at);
            held = true;
        }
        world.frame(1.0f / 60.0f);
    }
    EXPECT_EQ(1u, most);
    EXPECT_GT(mode->iScore(), 10);
    EXPECT_TRUE(errors.empty()) << errors.front();

    world.loadScene("game_gap");
    frame();
    auto* next = GameMode::current<GameModeGap>();
    ASSERT_NE(nullptr, next);
    startThroughMenu(*next);
    run(3.0);
    world.loadScene("game_gap");
    frame();
    EXPECT_TRUE(cookies().empty()) << "the torn-down round drops nothing into the new one";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb
