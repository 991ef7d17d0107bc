// The rules of Catch on a small scene built in code: the drop interval over the round, where the
// drops fall and how they spin, the watchdog and the end of the drops, the catcher that follows
// the held pointer only while the game runs, and one point per collider entering it.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/catch/catch.h"
#include "minigames/catch/register.h"

#include <fmt/format.h>

namespace yb::test {
namespace {

class CatchTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        GameSceneTest::SetUpTestSuite();
        registerCatchComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        Physics::of(world).setGravity({0, 0, 0}); // drops stay on the spawn line unless a test lets them fall
    }

    // A present: a unit box body of 1 kg, turning only about z.
    Res<Template> presentTemplate(int colliders = 1) {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Present");
        auto& body = tpl->root->addComponent<Rigidbody>();
        body.setConstraints(Constraints::planar());
        body.setAngularDrag(0);
        for (int i = 0; i < colliders; ++i)
            tpl->root->addComponent<BoxCollider>().setCenter({1.1f * static_cast<float>(i), 0, 0});
        return Res<Template>(tpl);
    }
    // A game whose spawn box is `size` wide under a transform at `at` scaled by `scale` in x.
    GameModeCatch& makeCatch(glm::vec3 at = {0, 6, 0}, float scale = 1.0f, float size = 8.0f) {
        auto& box = world.createObject("Spawn Line");
        box.transform().setPosition(at);
        box.transform().setLocalScale({scale, 1, 1});
        auto& collider = box.addComponent<BoxCollider>();
        collider.setSize({size, 1, 1});
        collider.setEnabled(false);
        return makeGame<GameModeCatch>(45.0f, GameKey::Catch, [&](GameModeCatch& mode) {
            mode.m_boxColSpawner = &collider;
            mode.m_prefab = presentTemplate();
        });
    }
    // Play as after the menu's start button, with the drops stopped and the first one gone.
    void startQuiet(GameModeCatch& mode) {
        if (SceneObject* panel = world.find("Ingame Menu/Panel Start")) panel->setActive(false);
        mode.buttonStartGame();
        mode.stopAllRoutines();
        for (SceneObject* p : presents())
            world.destroy(*p);
    }
    int drops() const {
        int n = 0;
        for (auto& root : world.roots())
            n += root->name() == "Present(Clone)" && root->getComponent<Rigidbody>() ? 1 : 0;
        return n;
    }
    std::vector<SceneObject*> presents() const {
        std::vector<SceneObject*> out;
        for (auto& root : world.roots())
            if (root->name() == "Present(Clone)") out.push_back(root.get());
        return out;
    }
};

TEST_F(CatchTest, TheDropIntervalFallsFromTheSlowestToTheFastestOverTheRound) {
    struct Case {
        float remaining, interval;
    };
    auto& mode = makeCatch();
    mode.buttonStartGame();
    for (const Case c : {Case{45, 1.0f}, Case{22.5f, 0.65f}, Case{0, 0.3f}, Case{33.75f, 0.890625f},
                         Case{50, 1.0f}, Case{-3, 0.3f}}) {
        SCOPED_TRACE(fmt::format("{} s left", c.remaining));
        mode.setFTimeRemaining(c.remaining);
        EXPECT_NEAR(c.interval, mode.fSpawnInterval(), 1e-5f);
    }
}

// The spawn line comes from the box's world position, its local x scale and its size; rotation
// and centre offset play no part. Each drop draws its place, then its spin, in that order.
TEST_F(CatchTest, DropsFallAlongTheSpawnLineWithASpinDrawnAfterThePlace) {
    struct Case {
        glm::vec3 at;
        float scale, size;
        glm::vec3 left;
        float width;
    };
    for (const Case c : {Case{{0, 6, 0}, 2, 4, {-4, 6, 0}, 8}, Case{{3, 9, 1}, 1, 5, {0.5f, 9, 1}, 5}}) {
        SCOPED_TRACE(fmt::format("box at x {} scale {} size {}", c.at.x, c.scale, c.size));
        clearScene();
        auto& mode = makeCatch(c.at, c.scale, c.size);
        mode.m_boxColSpawner->setCenter({5, 5, 0});
        mode.m_boxColSpawner->transform().setLocalEulerAngles({0, 0, 40});
        mode.getSpawnArea();
        EXPECT_EQ(c.left, mode.m_v3SpawnPos);
        EXPECT_FLOAT_EQ(c.width, mode.m_fSpawnWidth);

        mode.m_fMaxSpawnRotation = 2.0f;
        mode.m_prefab->root->setLayer(9);
        Physics::of(world).setLayersCollide(9, 9, false); // drops side by side must not push each other
        startQuiet(mode);
        world.random().seed(21u);
        Random twin(21u);
        std::vector<std::pair<float, float>> expected;
        for (int i = 0; i < 6; ++i) {
            const float x = twin.range(0.0f, c.width);
            expected.emplace_back(x, twin.range(-2.0f, 2.0f));
            mode.spawn();
        }
        frames(2); // one fixed step: the torque acts during it
        const auto made = presents();
        ASSERT_EQ(expected.size(), made.size());
        const float inertia = 1.0f / 6.0f; // a unit box of 1 kg about z
        for (std::size_t i = 0; i < made.size(); ++i) {
            const glm::vec3 p = made[i]->transform().position();
            EXPECT_NEAR(c.left.x + expected[i].first, p.x, 1e-4f) << i;
            EXPECT_NEAR(c.left.y, p.y, 1e-4f) << i;
            EXPECT_NEAR(c.left.z, p.z, 1e-4f) << i;
            const float spin = made[i]->getComponent<Rigidbody>()->angularVelocity().z;
            EXPECT_NEAR(expected[i].second / inertia * 0.02f, spin, 0.01f) << i;
        }
    }
}

TEST_F(CatchTest, DropsComeAtTheStartAndEveryIntervalButNeverWhilePausedOrAfterTheEnd) {
    auto& mode = makeCatch();
    run(3.0);
    EXPECT_EQ(0, drops()); // before the start
    mode.buttonStartGame();
    EXPECT_EQ(1, drops()); // at once
    run(0.95);
    EXPECT_EQ(1, drops());
    run(0.1);
    EXPECT_EQ(2, drops());
    mode.togglePause();
    run(5.0);
    EXPECT_EQ(2, drops());
    mode.togglePause();
    mode.finishGame();
    run(5.0);
    EXPECT_EQ(2, drops());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CatchTest, AMissingSpawnBoxOrABodilessTemplateIsNamedAndTheRoundStillRuns) {
    auto tpl = std::make_shared<Template>();
    tpl->root = world.createPrototype("Bare");
    auto& mode = makeGame<GameModeCatch>(45.0f, GameKey::Catch,
                                         [&](GameModeCatch& m) { m.m_prefab = Res<Template>(tpl); });
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Game: GameModeCatch.m_boxColSpawner")) << errors[0];
    EXPECT_NE(std::string::npos, errors[1].find("Game: GameModeCatch.m_prefab")) << errors[1];
    mode.buttonStartGame();
    run(3.0);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
    EXPECT_EQ(nullptr, world.find("Bare"));
}

TEST_F(CatchTest, TheWatchdogRestartsStalledDropsAfterTwiceTheSlowestInterval) {
    auto& mode = makeCatch();
    mode.buttonStartGame();
    mode.stopAllRoutines(); // the drops stall after the first
    run(1.95);
    EXPECT_EQ(1, drops());
    run(0.1);
    EXPECT_EQ(2, drops());
    EXPECT_EQ(1, mode.runningRoutines());
    run(0.9);
    EXPECT_EQ(2, drops());
    run(0.15);
    EXPECT_EQ(3, drops()); // the fresh sequence keeps its own pace
}

// The catcher at the world origin, a camera looking at it from 10 units; the screen shows 10
// world units over its 720 pixels of height.
TEST_F(CatchTest, TheCatcherFollowsTheHeldPointerOnlyWhileTheGameRuns) {
    enum class State { Start, Running, Paused, Finished };
    struct Case {
        const char* name;
        State state;
        bool held;
        float x; // where the catcher ends
    };
    const Case cases[] = {
        {"held while running", State::Running, true, 2.5f},
        {"moved without a press", State::Running, false, 0.0f},
        {"before the start", State::Start, true, 0.0f},
        {"paused", State::Paused, true, 0.0f},
        {"finished", State::Finished, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        Camera& cam = makeCamera({0, 0, -10}, 5.0f);
        auto& mode = makeCatch();
        auto& object = world.createObject("Catcher", nullptr, false);
        object.transform().setPosition({0, -3, 0});
        auto& catcher = object.addComponent<ControllableCatcher>();
        catcher.m_cam = &cam;
        catcher.m_gameMode = &mode;
        world.bringToLife(object);
        EXPECT_NEAR(std::sqrt(109.0f), catcher.m_fDistance, 1e-4f);

        if (c.state != State::Start) startQuiet(mode);
        if (c.state == State::Paused) mode.togglePause();
        if (c.state == State::Finished) mode.finishGame();
        const glm::vec2 at(glm::vec2(cam.worldToScreenPoint({2.5f, 1.0f, 0.0f})));
        if (c.held) {
            gesture({at - glm::vec2(40, 0), at});
        } else {
            world.service<Input>().onPointerMove(at);
            frame();
        }
        EXPECT_NEAR(c.x, object.transform().position().x, 1e-3f);
        EXPECT_FLOAT_EQ(-3.0f, object.transform().position().y);
        EXPECT_FLOAT_EQ(0.0f, object.transform().position().z);
        frame(); // released: it stays
        EXPECT_NEAR(c.x, object.transform().position().x, 1e-3f);
    }
}

// Presents fall through a catcher's trigger; every collider that enters scores, once per entry,
// and the catcher leaves what it caught alone.
TEST_F(CatchTest, EveryColliderEnteringTheCatcherScoresOnePoint) {
    struct Case {
        const char* name;
        int colliders;
        float x;
        int score;
    };
    const Case cases[] = {
        {"one collider", 1, 0.0f, 1},
        {"two colliders", 2, -0.5f, 2},
        {"beside the catcher", 1, 4.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        Physics::of(world).setGravity({0, -9.81f, 0});
        auto& mode = makeCatch();
        auto& object = world.createObject("Catcher", nullptr, false);
        auto& body = object.addComponent<Rigidbody>();
        body.setKinematic(true);
        auto& trigger = object.addComponent<BoxCollider>();
        trigger.setSize({3, 1, 2});
        trigger.setTrigger(true);
        object.addComponent<ControllableCatcher>().m_gameMode = &mode;
        world.bringToLife(object);
        startQuiet(mode);

        Ref<SceneObject> present(world.instantiate(*presentTemplate(c.colliders)));
        present->transform().setPosition({c.x, 3, 0});
        run(2.0);
        EXPECT_EQ(c.score, mode.iScore());
        ASSERT_TRUE(present) << "the catcher destroyed what it caught";
        EXPECT_LT(present->transform().position().y, -3.0f); // it fell on through
    }
}

// A present that enters a drain leaves play at the end of the frame, where a destruction would
// take effect, and comes back as a later drop made like new.
TEST_F(CatchTest, APresentThatEntersADrainComesBackAsALaterDropLikeNew) {
    auto& mode = makeCatch();
    startQuiet(mode);
    auto& drain = world.createObject("Drain").addComponent<CatchDrain>();
    mode.spawn();
    Ref<SceneObject> present(presents().at(0));
    present->getComponent<Rigidbody>()->setVelocity({0, -5, 0});
    present->setName("Fallen");
    drain.onTriggerEnter(*present->getComponent<BoxCollider>());
    EXPECT_TRUE(present->activeInHierarchy()); // still in play for the rest of the frame
    frame();
    ASSERT_TRUE(present);
    EXPECT_FALSE(present->activeInHierarchy());
    EXPECT_TRUE(presents().empty());

    while (presents().empty() || presents().back() != present.get()) mode.spawn();
    EXPECT_TRUE(present->activeInHierarchy());
    EXPECT_EQ(mode.m_v3SpawnPos.y, present->transform().position().y);
    EXPECT_EQ(glm::vec3(0), present->getComponent<Rigidbody>()->velocity());
}

// The real scene for a whole round with the sleigh held in the middle: it loads without an error
// line, presents are caught and missed, and every one that left play has been removed, so the
// round never piles up bodies.
TEST_F(CatchTest, TheSceneRemovesEveryPresentThatLeavesPlay) {
    auto* mode = loadGameScene<GameModeCatch>("game_catch");
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(nullptr, mode);
    startThroughMenu(*mode);
    auto& input = world.service<Input>();
    input.beginFrame();
    input.onPointerDown({640, 100});
    std::size_t most = 0;
    while (mode->eGameMode() == GameState::Running) {
        frame();
        most = std::max(most, presents().size());
    }
    EXPECT_GT(mode->iScore(), 10);
    EXPECT_LE(most, 12u);
    for (SceneObject* p : presents()) // what is left is still in the air, above the snow
        EXPECT_GT(p->transform().position().y, -5.2f) << p->name();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb::test
