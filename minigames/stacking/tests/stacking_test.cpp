// The stacking rules on a small tower built in code: the score is the highest landed present's
// height times the factor (and drops with the tower), drops wait for the camera, the sweep slows
// over the wait, and the masses follow the height in the tower.
#include "minigames/stacking/register.h"
#include "minigames/stacking/stacking.h"
#include "support/game_scene_test.h"
#include "toolkit/spawning.h"

#include <fmt/format.h>

#include <cmath>

namespace yb::test {
namespace {

// Builds a fresh scene for each test, with the game not yet started: tests call start()
// themselves. They steer the sweep by writing the manager's public fields, and drop either through
// release(), which takes the whole path of input, pool and glide, or through place(), which only
// adds a present to the list.
class StackingTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        // The component types are registered once for the suite, before SetUp builds objects that
        // carry them.
        GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerStackingComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        build();
    }

    // A unit present falling in the x/y plane.
    Res<Template> makePresent() {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Present");
        auto& body = tpl->root->addComponent<Rigidbody>();
        body.setConstraints(Constraints::planar());
        tpl->root->addComponent<BoxCollider>();
        tpl->root->addComponent<StackableBlock>().m_rigid = &body;
        return Res<Template>(tpl);
    }
    // The camera where the first glide ends, a platform whose top is y = 0, the sweep from x = -1
    // to 1 at height 3, and the preview parked far away.
    void build() {
        // The z follows from updateCamPos for an empty tower and a field of view of 60 degrees: 2
        // * 1.1 / tan(30°) + 0.5 = 4.31. The first glide therefore hardly moves the view.
        cam = &makeCamera({0.0f, 1.0f, -4.31f});
        auto& platform = world.createObject("Platform");
        platform.transform().setPosition({0.0f, -0.5f, 0.0f});
        platform.addComponent<BoxCollider>().setSize({2.0f, 1.0f, 1.0f});
        auto& left = world.createObject("Left");
        left.transform().setPosition({-1.0f, 3.0f, 0.0f});
        auto& right = world.createObject("Right");
        right.transform().setPosition({1.0f, 3.0f, 0.0f});
        auto& preview = world.createObject("Preview");
        preview.transform().setPosition({0.0f, 100.0f, 0.0f});
        auto& ghost = preview.addComponent<MeshRenderer>();

        // Created without being brought to life, because onCreate checks the references and
        // projects the markers; all of them have to be set before bringToLife.
        auto& object = world.createObject("Stacking", nullptr, false);
        manager = &object.addComponent<StackingManager>();
        manager->m_cam = cam;
        manager->m_transPreview = &preview.transform();
        manager->m_matPreview = &ghost;
        manager->m_stackableBlockPrefab = makePresent();
        manager->m_transLeft = &left.transform();
        manager->m_transRight = &right.transform();
        world.bringToLife(object);
        mode = &makeGame<GameModeStacking>(45.0f, GameKey::Stacking,
                                           [this](GameModeStacking& m) { m.m_stackingManager = manager; });
    }
    void start() {
        mode->buttonStartGame();
        frame();
    }
    // Holds the sweep at `lerp` for the next frames (sweeps of a day).
    void holdSweepAt(float lerp) {
        // Both limits are set because slowDown blends between them every frame; equal limits leave
        // the pass at a day whatever the wait. A drop draws a new random position, so call this
        // again before each release whose place matters.
        manager->m_fFastPingTime = manager->m_fSlowPingTime = 86400.0f;
        manager->m_fPingTime = 86400.0f;
        manager->m_fTime = lerp * 86400.0f;
    }
    // Where the tap lands is of no account to the manager, which reads only that the pointer was
    // released.
    void release() { tap(glm::vec2(cam->worldToScreenPoint({0.0f, 0.0f, 0.0f}))); }
    // A present of the template placed by hand, landed or still falling.
    StackableBlock& place(float y, bool landed) {
        // Instantiated directly rather than taken from the pool, and without a glide or a change
        // to m_fLastMaxY.
        auto* block = GameObjectExtensions::instantiate<StackableBlock>(
            nullptr, manager->m_stackableBlockPrefab->root->getComponent<StackableBlock>(), nullptr,
            glm::vec3(0.0f, y, 0.0f));
        block->m_bOnStack = landed;
        manager->m_liStackables.emplace_back(block);
        return *block;
    }
    // Each release handled by a running manager logs the sweep value, a number from 0 to 1, so
    // lines that start with a digit count the releases, dropped or not.
    std::vector<std::string> lerpLines() const {
        std::vector<std::string> out;
        for (auto& line : lines)
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line.front()))) out.push_back(line);
        return out;
    }
    Color ghost() const { return manager->m_matPreview->material->color(StackingManager::kGhostColor); }

    Camera* cam = nullptr;
    StackingManager* manager = nullptr;
    GameModeStacking* mode = nullptr;
};

TEST_F(StackingTest, TheScoreIsTheHighestLandedPresentTimesTheFactorTruncated) {
    struct Present {
        float y;
        bool landed;
    };
    struct Case {
        const char* name;
        std::vector<Present> tower;
        int score;
    };
    // Traced with the factor 5: 2.39 gives 11.95, 1.5 gives 7.5 and 2.5 gives 12.5, all cut down
    // to whole points. Heights below 0 count as 0.
    const Case cases[] = {
        {"no presents", {}, 0},
        {"2.39 high", {{2.39f, true}}, 11},
        {"a falling present does not count", {{0.5f, true}, {1.5f, true}, {6.0f, false}}, 7},
        {"one lying low beside the tower", {{0.5f, true}, {1.5f, true}, {2.5f, true}, {-3.0f, true}}, 12},
        {"only presents below the platform", {{-0.5f, true}, {-4.0f, true}}, 0},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both steps are needed: the objects leave the world and the list forgets them, so no case
        // sees the tower of the one before.
        for (auto& block : manager->m_liStackables)
            world.destroy(block->object());
        manager->m_liStackables.clear();
        for (const Present& p : c.tower)
            place(p.y, p.landed);
        // Called directly instead of running a frame, so physics has no chance to move the
        // presents from the heights given.
        mode->gameUpdate();
        EXPECT_EQ(c.score, mode->iScore());
    }
}

TEST_F(StackingTest, ATowerThatLosesItsTopLosesItsPointsAndFallenPresentsAreRemoved) {
    start();
    // Half way along the sweep is x = 0, the middle of the platform.
    holdSweepAt(0.5f);
    release();
    // Long enough for the fall and for the 1 s glide, without which the next release would drop
    // nothing.
    run(1.5);
    EXPECT_EQ(2, mode->iScore()); // on the platform at 0.5
    holdSweepAt(0.5f);
    release();
    run(1.5);
    ASSERT_EQ(2u, manager->m_liStackables.size());
    // The second unit present rests with its centre at 1.5, and 1.5 * 5 = 7.5 is cut to 7.
    EXPECT_EQ(7, mode->iScore()); // on the first at 1.5

    // Knocked off the tower: it falls past the platform and out of the world.
    StackableBlock& top = *manager->m_liStackables[1];
    top.m_rigid->setVelocity({6.0f, 3.0f, 0.0f});
    run(1.0);
    // The knocked off present keeps its landed flag, but it is now lower than the first one, which
    // sets the score again at 0.5 * 5 = 2.5.
    EXPECT_EQ(2, mode->iScore());
    run(3.0);
    EXPECT_EQ(1u, manager->m_liStackables.size());
    EXPECT_EQ(2, mode->iScore());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StackingTest, AFallenPresentIsGivenBackAndTheNextDropIsItAsNew) {
    start();
    holdSweepAt(0.5f);
    release();
    run(1.5);
    ASSERT_EQ(2, mode->iScore());
    // This reference stays usable after the removal because the pool switches the object off
    // instead of destroying it.
    StackableBlock& first = *manager->m_liStackables[0];
    // Below m_fRemoveBelowY, which is -20, so the next frame's removeFallen takes it.
    first.object().transform().setPosition({0.0f, -30.0f, 0.0f});
    frame();
    ASSERT_TRUE(manager->m_liStackables.empty());
    EXPECT_FALSE(first.object().activeInHierarchy());

    holdSweepAt(0.5f);
    release();
    ASSERT_EQ(1u, manager->m_liStackables.size());
    // Same object, yet its landed flag is cleared: without that it would count towards the score
    // while still in the air and its landing effect would stay silent.
    EXPECT_EQ(&first, manager->m_liStackables[0].get());
    EXPECT_FALSE(first.bOnStack());
    EXPECT_NEAR(3.0f, first.object().transform().position().y, 0.1f) << "dropped from the ghost";
    run(1.5);
    EXPECT_TRUE(first.bOnStack());
    EXPECT_EQ(2, mode->iScore()) << "landed on the platform as the first one did";
}

TEST_F(StackingTest, ADropWaitsForTheCameraGlideAndTheGhostShowsIt) {
    start();
    EXPECT_EQ(StackingManager::kCanSpawn, ghost());
    // A quarter of the way from -1 to 1, so the present drops at x = -0.5.
    holdSweepAt(0.25f);
    release();
    ASSERT_EQ(1u, manager->m_liStackables.size());
    // The first drop aims at the tower of height 0.
    const float a = std::tan(cam->fieldOfView * 0.5f * 0.017453292f);
    // Height 0 gives b = 2, and 2 times the margin 1.1 is the 2.2 used here; the present just
    // dropped has not landed and adds nothing.
    EXPECT_NEAR(0.0f, glm::distance(glm::vec3(0.0f, 1.0f, -(2.2f / a + 0.5f)), manager->m_v3CamTargetPos), 1e-5f);
    // onFrame colours the ghost before it handles the release, so the red shows one frame after
    // the drop.
    frame();
    EXPECT_EQ(StackingManager::kCannotSpawn, ghost());

    // Clears the line logged by the first release, leaving just the one made during the glide to
    // be counted.
    lines.clear();
    run(0.5);
    release(); // during the glide: logged, not dropped
    EXPECT_EQ(1u, lerpLines().size());
    EXPECT_EQ(1u, manager->m_liStackables.size());

    // Together with the 0.5 s above this passes the glide time of 1 s.
    run(0.6);
    EXPECT_TRUE(manager->bCanSpawn);
    EXPECT_EQ(StackingManager::kCanSpawn, ghost());
    // Exact equality holds because moveCam ends by setting the target itself.
    EXPECT_EQ(manager->m_v3CamTargetPos, cam->transform().position());
    release();
    EXPECT_EQ(2u, manager->m_liStackables.size());
}

TEST_F(StackingTest, TheCameraTargetFramesTheTowerAsItStandsAtTheDrop) {
    struct Case {
        float towerY, margin;
        glm::vec3 target;
    };
    // Half of a 60 degree field of view, in radians.
    const float a = std::tan(30.0f * 0.017453292f);
    start();
    // For a tower of 2.39, b = (2.39 + 4) / 2 = 3.195 and the camera's height is 2.195. The margin
    // changes just the distance, as the last two cases show.
    for (const Case c : {Case{0.0f, 1.1f, {0.0f, 1.0f, -(2.2f / a + 0.5f)}},
                         Case{2.39f, 1.1f, {0.0f, 2.195f, -(3.195f * 1.1f / a + 0.5f)}},
                         Case{2.39f, 1.6f, {0.0f, 2.195f, -(3.195f * 1.6f / a + 0.5f)}}}) {
        SCOPED_TRACE(fmt::format("tower at {}, margin {}", c.towerY, c.margin));
        for (auto& block : manager->m_liStackables)
            world.destroy(block->object());
        manager->m_liStackables.clear();
        // The case of height 0 is an empty tower, so nothing is placed.
        if (c.towerY > 0.0f) place(c.towerY, true);
        manager->m_fFrameMargin = c.margin;
        manager->updateCamPos();
        EXPECT_NEAR(0.0f, glm::distance(c.target, manager->m_v3CamTargetPos), 1e-4f);
        EXPECT_FLOAT_EQ(c.towerY, manager->m_fLastMaxY);
    }
}

TEST_F(StackingTest, TheSweepStartsFastAfterADropAndSlowsOverTheWait) {
    struct Case {
        int frames;
        float pingTime;
    };
    start();
    release(); // a drop: the slow-down starts over
    // Checked straight after the release, before another frame lets slowDown lengthen the pass.
    EXPECT_FLOAT_EQ(0.5f, manager->m_fPingTime);
    int waited = 0;
    // At 60 frames a second these are 1, 2, 4 and 6 s of the 4 s slow-down. Half way the curve
    // gives 0.5, so 0.5 + 1.5 * 0.5 = 1.25; from 4 s on the blend is clamped and stays at 2.
    for (const Case c : {Case{60, 0.734375f}, Case{120, 1.25f}, Case{240, 2.0f}, Case{360, 2.0f}}) {
        SCOPED_TRACE(fmt::format("{} frames", c.frames));
        // The frame counts are totals since the drop, so each case runs just the difference.
        frames(c.frames - waited);
        waited = c.frames;
        EXPECT_NEAR(c.pingTime, manager->m_fPingTime, 1e-3f);
        EXPECT_GE(manager->m_fLerpValue, 0.0f);
        EXPECT_LE(manager->m_fLerpValue, 1.0f);
    }
    // At the slowest sweep a whole pass from one end to the other takes 2 s.
    manager->m_fTime = 0.0f;
    manager->m_fDirectionFactor = 1.0f;
    run(1.0);
    EXPECT_NEAR(0.5f, manager->m_fLerpValue, 0.01f);
    EXPECT_NEAR(0.0f, manager->m_transPreview->position().x, 0.02f);
    // 2.1 s in all, just past the end of the 2 s pass, where the direction turns.
    run(1.1);
    EXPECT_EQ(-1.0f, manager->m_fDirectionFactor);
}

TEST_F(StackingTest, NothingMovesOrDropsBeforeTheStartOrWhilePaused) {
    const glm::vec3 parked = manager->m_transPreview->position();
    run(1.0);
    // Before the start onFrame returns ahead of its log line, which is why no sweep value may
    // appear at the end of the test either.
    release();
    EXPECT_EQ(parked, manager->m_transPreview->position());
    start();
    mode->togglePause();
    const glm::vec3 sweeping = manager->m_transPreview->position();
    run(1.0);
    release();
    EXPECT_EQ(sweeping, manager->m_transPreview->position());
    EXPECT_TRUE(manager->m_liStackables.empty());
    EXPECT_TRUE(lerpLines().empty());
}

TEST_F(StackingTest, MassFollowsTheHeightInTheTower) {
    struct Case {
        float lastMaxY, y, mass;
    };
    start();
    StackableBlock& block = place(0.0f, true);
    // A height of 2 in a tower of 4 is 0.5 and weighs 505. Heights of 9 and -1 clamp to the top
    // and the foot, and a last height of 0 makes every present weigh 10.
    for (const Case c : {Case{4, 0, 1000}, Case{4, 2, 505}, Case{4, 4, 10}, Case{4, 9, 10}, Case{4, -1, 1000},
                         Case{0, 0, 10}, Case{0, 3, 10}}) {
        SCOPED_TRACE(fmt::format("y {} in a tower of {}", c.y, c.lastMaxY));
        manager->m_fLastMaxY = c.lastMaxY;
        block.object().transform().setPosition({0.0f, c.y, 0.0f});
        // Called for its side effect: this is where the masses are rewritten.
        manager->fHighestBlock();
        EXPECT_NEAR(c.mass, block.m_rigid->mass(), 1e-3f);
    }
    // Touching anything puts a falling present on the stack, light.
    world.destroy(block.object());
    StackableBlock& falling = place(0.6f, false);
    // Neither limit, so the 10 expected below has to come from the landing. The last case left
    // m_fLastMaxY at 0, so the refresh of each frame agrees with it.
    falling.m_rigid->setMass(500.0f);
    run(0.3);
    EXPECT_TRUE(falling.bOnStack());
    EXPECT_FLOAT_EQ(10.0f, falling.m_rigid->mass());
}

TEST_F(StackingTest, BadSceneValuesAreErrorsAndNeverDropNonsense) {
    errors.clear();
    auto& object = world.createObject("Broken", nullptr, false);
    object.addComponent<StackingManager>().m_cam = cam;
    world.bringToLife(object);
    // The missing references are reported together in one message, and onCreate stops there.
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Broken: StackingManager needs m_cam, m_transPreview, m_transLeft and m_transRight", errors[0]);

    errors.clear();
    manager->m_fFastPingTime = 0.0f;
    // Run again by hand to repeat the checks; it also writes 0.5 back into the field, so the next
    // run reports just the template.
    manager->onCreate();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Stacking: StackingManager.m_fFastPingTime: must be above 0, using 0.5", errors[0]);

    errors.clear();
    manager->m_stackableBlockPrefab = {};
    manager->onCreate();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Stacking: StackingManager.m_stackableBlockPrefab: no template with a StackableBlock", errors[0]);
    start();
    // With no template there is no pool, so drop() returns before it touches the list or the
    // camera.
    release();
    EXPECT_TRUE(manager->m_liStackables.empty());
    // The repaired pass time keeps the sweep's division finite.
    EXPECT_TRUE(std::isfinite(manager->m_transPreview->position().x));
}

} // namespace
} // namespace yb::test
