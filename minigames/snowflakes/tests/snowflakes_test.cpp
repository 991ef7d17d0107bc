// The rules of Snowflakes on a small window built in code: the accumulator's points, that only a
// held pointer during play wipes a flake and counts it once, what a hit on anything else does,
// where and when flakes spawn, and what bad scene data says.
#include "support/game_scene_test.h"

#include "engine/physics/collider.h"
#include "engine/ui/tween.h"
#include "minigames/snowflakes/register.h"
#include "minigames/snowflakes/snowflakes.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace yb {
namespace {

// Builds each game from code, with no scene file. A test calls makeSnowFlakes first, which sets
// cam and toucher, then starts play through the menu and drives the pointer in screen pixels.
// Flakes are put down by placeFlake or come from a makeSpawner spawner.
class SnowFlakesTest : public test::GameSceneTest {
protected:
    // Static functions do not chain, so the base set-up has to be called by hand here.
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerSnowFlakesComponents();
    }

    // A flake as the scene has it: the Spawnable on the root, the collider on a child; growing,
    // the child scales up from nothing in 0.3 s as it appears.
    static Res<Template> flakeTemplate(World& w, bool growing = false) {
        auto tpl = std::make_shared<Template>();
        tpl->root = w.createPrototype("Flake");
        auto& spawnable = tpl->root->addComponent<Spawnable>();
        // A flake placed without a spawner is gone after its wipe, which a test can see as an
        // emptied Ref. One from a FlakeSpawner is expected to be switched off and kept, despite
        // this flag.
        spawnable.m_bDestroyAfterDespawn = true;
        auto& body = w.createObject("Body", &tpl->root->transform(), false);
        body.addComponent<BoxCollider>();
        if (growing) {
            auto& grow = body.addComponent<TweenScale>();
            grow.from = glm::vec3(0);
            grow.m_fDuration = 0.3f;
            spawnable.m_arTweens.emplace_back(&grow);
        }
        return Res<Template>(tpl);
    }

    // The camera at z -10 looking along +z at the window; the toucher on the game object.
    GameModeHighscore& makeSnowFlakes() {
        cam = &makeCamera({0, 0, -10}, 5.0f);
        return makeGame<GameModeHighscore>(45.0f, GameKey::SnowFlakes, [&](GameModeHighscore& mode) {
            toucher = &mode.object().addComponent<FlakeToucher>();
            toucher->m_cam = cam;
        });
    }

    // A spawner whose box is `size` at `position`, scaled by `scale`.
    FlakeSpawner& makeSpawner(glm::vec3 position, glm::vec3 size, glm::vec3 scale = glm::vec3(1),
                              bool withFlake = true, bool growing = false) {
        // Created switched off, so that the box, its transform and the template are all in place
        // when bringToLife lets onCreate measure the area and clone the flakes.
        auto& object = world.createObject("Spawner", nullptr, false);
        object.transform().setPosition(position);
        object.transform().setLocalScale(scale);
        auto& box = object.addComponent<BoxCollider>();
        box.setSize(size);
        box.setEnabled(false); // the area only; it must not catch the pointer's ray
        auto& spawner = object.addComponent<FlakeSpawner>();
        spawner.m_boxCol = &box;
        if (withFlake) spawner.m_spawnableSnowFlake = flakeTemplate(world, growing);
        world.bringToLife(object);
        return spawner;
    }

    Spawnable& placeFlake(glm::vec3 at) {
        static Res<Template> tpl;
        tpl = flakeTemplate(world);
        return *Spawnable::spawnInstance(tpl->root->getComponent<Spawnable>(), at, glm::quat(1, 0, 0, 0), nullptr);
    }

    // Presses on `at` and holds still there for `frames` frames.
    void holdOn(glm::vec3 at, int frames) {
        // The conversion to vec2 drops the depth. Repeating one pixel gives a press that never
        // moves.
        const glm::vec2 pixel(cam->worldToScreenPoint(at));
        gesture(std::vector<glm::vec2>(static_cast<std::size_t>(frames), pixel));
    }

    // Counts only flakes that are switched on, so wiped ones kept for reuse do not show up.
    int flakes() const {
        int n = 0;
        for (auto& root : world.roots())
            n += root->getComponent<Spawnable>() && root->activeSelf() ? 1 : 0;
        return n;
    }
    // The first switched-on flake in root order, or null when there is none.
    SceneObject* firstFlake() const {
        for (auto& root : world.roots())
            if (root->getComponent<Spawnable>() && root->activeSelf()) return root.get();
        return nullptr;
    }

    // Both are set anew by makeSnowFlakes, so read them only after that call and not across
    // clearScene.
    Camera* cam = nullptr;
    FlakeToucher* toucher = nullptr;
};

TEST_F(SnowFlakesTest, TheAccumulatorScoresAfterTheSeventhThirteenthNineteenthTwentySixthFlake) {
    auto& mode = makeSnowFlakes();
    startThroughMenu(mode);
    struct Case {
        int flakes, points;
    };
    // Runs on across the cases, since they all share one game: the flake counts have to rise from
    // case to case.
    int wiped = 0;
    // The sum is 0.16 per flake: 7 give 1.12 and 13 give 2.08. At 25 and 50 it comes to just 4 and
    // 8, which does not yet pass the mark, so the point waits for flakes 26 and 51.
    for (const Case c : {Case{6, 0}, Case{7, 1}, Case{12, 1}, Case{13, 2}, Case{19, 3}, Case{25, 3},
                         Case{26, 4}, Case{32, 5}, Case{38, 6}, Case{44, 7}, Case{50, 7}, Case{51, 8}}) {
        for (; wiped < c.flakes; ++wiped)
            toucher->addScore();
        EXPECT_EQ(c.points, mode.iScore()) << c.flakes << " flakes";
    }
    toucher->m_iScore = 3;
    // Flakes 52 to 57 bring the sum from 8.16 to 9.12, filling the accumulator once: 8 points plus
    // 3 make 11.
    for (int k = 0; k < 6; ++k)
        toucher->addScore();
    EXPECT_EQ(11, mode.iScore()) << "a filled accumulator scores m_iScore";
}

TEST_F(SnowFlakesTest, AHeldPointerWipesTheFlakeUnderItOnceAndOnlyDuringPlay) {
    struct Case {
        const char* when;
        bool caught;
    };
    for (const Case c : {Case{"before the start", false}, Case{"in play", true}, Case{"paused", false},
                         Case{"after the end", false}}) {
        SCOPED_TRACE(c.when);
        auto& mode = makeSnowFlakes();
        // A std::string makes the comparisons below go by text and not by pointer.
        const std::string when = c.when;
        if (when != "before the start") startThroughMenu(mode);
        if (when == "paused") mode.togglePause();
        // One second past the 45 second limit given in makeSnowFlakes.
        if (when == "after the end") run(46);
        Spawnable& flake = placeFlake({1, 1, 0});
        const Ref<Spawnable> alive(&flake);
        holdOn({1, 1, 0}, 30); // a press without movement, held half a second on the flake
        // Leaves time for the despawn show to end, so a caught flake is really gone when the Ref
        // is read.
        run(1);
        EXPECT_EQ(c.caught, !alive);
        // The pointer stays on the flake for many frames, yet 0.16 may be added only once: a flake
        // already in its despawn show must not count again.
        EXPECT_FLOAT_EQ(c.caught ? 0.16f : 0.0f, toucher->m_fScore) << "counted more than once";
        clearScene();
    }
}

TEST_F(SnowFlakesTest, AWipeAcrossSeveralFlakesTakesThemAllAndAMissTakesNone) {
    auto& mode = makeSnowFlakes();
    startThroughMenu(mode);
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f})
        placeFlake({x, 0, 0});
    const glm::vec2 from(cam->worldToScreenPoint({-4, 0, 0})), to(cam->worldToScreenPoint({4, 0, 0}));
    // Eight units in 40 steps is about 0.2 a frame, so the pointer visits the flakes one after
    // another, as at most one is taken per frame.
    gesture(line(from, to, 40));
    run(1);
    EXPECT_EQ(0, flakes());
    // Four flakes at 0.16 each, still below 1, so nothing has been taken off for a point.
    EXPECT_FLOAT_EQ(0.64f, toucher->m_fScore);

    placeFlake({0, 3, 0});
    gesture(line(from, to, 40));
    run(1);
    EXPECT_EQ(1, flakes());
}

TEST_F(SnowFlakesTest, AHitOnAColliderWithoutAFlakeParentDoesNothing) {
    auto& mode = makeSnowFlakes();
    startThroughMenu(mode);
    // Two ways to have no flake: a collider on a root with no parent at all, and one whose parent
    // carries no Spawnable.
    auto& loose = world.createObject("Loose");
    loose.addComponent<BoxCollider>();
    auto& plain = world.createObject("Plain");
    plain.transform().setPosition({3, 0, 0});
    world.createObject("Child", &plain.transform()).addComponent<BoxCollider>();
    holdOn({0, 0, 0}, 5);
    holdOn({3, 0, 0}, 5);
    EXPECT_FLOAT_EQ(0.0f, toucher->m_fScore);
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_TRUE(plain.activeSelf());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SnowFlakesTest, FlakesComeEveryHalfSecondOfPlayInsideTheAreaTurnedAtMostTwentyDegrees) {
    auto& mode = makeSnowFlakes();
    auto& spawner = makeSpawner({2, 1, 4}, {6, 4, 2}, {0.5f, 2, 3});
    // In x the extent is 6 * 0.5 = 3, so the corner is 2 - 1.5 = 0.5; in y it is 4 * 2 = 8 and 1 -
    // 4 = -3.
    EXPECT_EQ(glm::vec3(0.5f, -3, 1), spawner.v3SpawnAreaOrigin);
    EXPECT_EQ(glm::vec3(3, 8, 2), spawner.v3SpawnAreaSize) << "z is not scaled";
    run(3);
    EXPECT_EQ(0, flakes()) << "before the start";
    startThroughMenu(mode);
    EXPECT_EQ(0, flakes()) << "the clock runs from the start";
    run(0.6);
    EXPECT_EQ(1, flakes());
    // At 4.6 s of play nine half seconds have passed. The spare 0.1 s keeps the count clear of
    // frame rounding.
    run(4.0);
    EXPECT_EQ(9, flakes());
    mode.togglePause();
    run(3);
    EXPECT_EQ(9, flakes()) << "while paused";
    for (auto& root : world.roots()) {
        if (!root->getComponent<Spawnable>()) continue;
        const glm::vec3 p = root->transform().position();
        EXPECT_TRUE(p.x >= 0.5f && p.x <= 3.5f && p.y >= -3 && p.y <= 5) << p.x << " " << p.y;
        EXPECT_FLOAT_EQ(3.0f, p.z) << "at the far end of z";
        const glm::vec3 axis = glm::axis(root->transform().rotation());
        const float angle = glm::degrees(glm::angle(root->transform().rotation()));
        EXPECT_LE(angle, 20.0f + 1e-3f);
        // Near a zero angle the axis is numerically meaningless. A turn the other way shows as an
        // axis along -z, hence the absolute value.
        if (angle > 0.01f) {
            EXPECT_NEAR(1.0f, std::abs(axis.z), 1e-4f);
        }
    }
}

TEST_F(SnowFlakesTest, AWipedFlakeIsSwitchedOffAndComesBackGrowingAsANewOneThatWipesAgain) {
    auto& mode = makeSnowFlakes();
    auto& spawner = makeSpawner({0, 0, 0}, {4, 4, 0}, glm::vec3(1), true, true);
    spawner.m_fSpawnDelay = 2.0f; // after the first at 0.5 s
    startThroughMenu(mode);
    // The flake comes at 0.5 s and has grown by 0.8 s, so it is at full size when pressed.
    run(1.0);
    SceneObject* first = firstFlake();
    ASSERT_TRUE(first);
    const Ref<SceneObject> kept(first);
    holdOn(first->transform().position(), 5);
    // Ends at about 2.1 s, before the second flake is due at 2.5 s.
    run(1.0);
    EXPECT_EQ(0, flakes());
    EXPECT_TRUE(kept) << "switched off, not destroyed";

    // Stops on the very frame the flake shows, so the scale below is read while it has barely
    // begun to grow.
    for (int i = 0; i < 120 && !firstFlake(); ++i) frames(1); // the next flake: the wiped one again
    // The flake given back last is expected again, ahead of the spares cloned at creation.
    ASSERT_EQ(first, firstFlake());
    const Transform& body = *first->transform().find("Body");
    // A reused body was left at full size, so a small scale proves that the growing started over.
    EXPECT_LT(body.localScale().x, 0.5f);
    run(0.5);
    EXPECT_FLOAT_EQ(1.0f, body.localScale().x);
    holdOn(first->transform().position(), 5);
    // Again ends before the next flake, due at about 4.5 s.
    run(1.0);
    EXPECT_EQ(0, flakes());
    EXPECT_FLOAT_EQ(0.32f, toucher->m_fScore);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SnowFlakesTest, BadSceneDataSaysWhichObjectAndFieldAndSpawnsNothing) {
    auto& mode = makeSnowFlakes();
    auto& noBox = world.createObject("No Box", nullptr, false);
    noBox.addComponent<FlakeSpawner>().m_spawnableSnowFlake = flakeTemplate(world);
    world.bringToLife(noBox);
    makeSpawner({0, 0, 0}, {2, 2, 2}, glm::vec3(1), false);
    startThroughMenu(mode);
    run(2);
    EXPECT_EQ(0, flakes());
    // Exactly two after 2 s of play: each spawner reports once, not at every spawn delay.
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("No Box: FlakeSpawner: m_boxCol")) << errors[0];
    EXPECT_NE(std::string::npos, errors[1].find("Spawner: FlakeSpawner: m_spawnableSnowFlake")) << errors[1];
}

} // namespace
} // namespace yb
