// The stroke rules on a chopping stump built in code and seen from straight above: where a stroke
// must start and how far it must reach, that leaving the block cancels it, that a cut scores and
// brings exactly one new block, and that nothing cuts outside play. Strokes are written in the
// cutter's own frame (its local y runs across the cut line), so they fit any turned block.
#include "minigames/woodcutting/register.h"
#include "minigames/woodcutting/woodcutting.h"
#include "support/game_scene_test.h"

#include <glm/gtc/quaternion.hpp>

namespace yb::test {
namespace {

constexpr int kCutLayer = 8;
constexpr int kHalfLayer = 9;

class WoodCuttingTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerWoodCuttingComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        build();
    }

    static Rigidbody& makeHalf(SceneObject& root, const char* name, float x, float turn) {
        auto& half = root.world().createObject(name, &root.transform(), false);
        half.setLayer(kHalfLayer);
        half.transform().setLocalPosition({x, -0.5f, 0.0f});
        half.transform().setLocalRotation(angleAxis(turn, {0, 1, 0}));
        half.addComponent<BoxCollider>().setSize({0.8f, 1.0f, 1.6f});
        auto& body = half.addComponent<Rigidbody>();
        body.setKinematic(true);
        return body;
    }
    // A block 1.6 wide and 1 high whose top face is at y = 0: the cutter sits at the top face's
    // centre turned so that its local y points along world -x; the border lies 0.5 across.
    Res<Template> makeBlock() {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Block");
        SceneObject& root = *tpl->root;
        auto& cutterObject = world.createObject("Cutter", &root.transform(), false);
        cutterObject.setLayer(kCutLayer);
        cutterObject.transform().setLocalRotation(angleAxis(90.0f, {0, 0, 1}));
        auto& box = cutterObject.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setCenter({-0.5f, 0.0f, 0.0f});
        box.setSize({1.0f, 1.6f, 1.6f});
        auto& border = world.createObject("Border", &cutterObject.transform(), false);
        border.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        auto& cutter = cutterObject.addComponent<WoodCutter>();
        cutter.m_layerMask = 1 << kCutLayer;
        cutter.m_fSplitForce = 2.0f;
        cutter.m_rigidRightHalf = &makeHalf(root, "Right Half", 0.4f, 0.0f);
        cutter.m_rigidLeftHalf = &makeHalf(root, "Left Half", -0.4f, 180.0f);
        cutter.m_transBorderAnchor = &border.transform();
        auto& block = root.addComponent<WoodCuttable>();
        block.m_cutter = &cutter;
        block.m_fRemoveDelay = 1.0f;
        block.m_bDestroyAfterDespawn = true;
        return Res<Template>(tpl);
    }
    // The camera 10 above the stump looking down, 3 units to half the screen's height; the first
    // block stands unturned on the spawn point at the origin.
    void build() {
        cam = &makeCamera({0.0f, 10.0f, 0.0f}, 3.0f);
        cam->transform().setLocalRotation(angleAxis(90.0f, {1, 0, 0}));
        Physics::of(world).setLayersCollide(kHalfLayer, kHalfLayer, false);
        auto tpl = makeBlock();
        auto& first = world.instantiate(*tpl->root);
        first.getComponent<WoodCuttable>()->m_cutter->m_cam = cam;
        auto& spawn = world.createObject("Spawn Point");
        mode = &makeGame<GameModeWoodCutting>(45.0f, GameKey::WoodCutting, [&](GameModeWoodCutting& m) {
            m.m_camGame = cam;
            m.m_blockPrefab = tpl;
            m.m_transSpawnPos = &spawn.transform();
        });
        frame();
    }
    void rebuild() {
        clearScene();
        build();
    }
    void start() { startThroughMenu(*mode); }

    std::vector<WoodCuttable*> blocks() const {
        std::vector<WoodCuttable*> found;
        for (const auto& root : world.roots())
            if (auto* block = root->getComponent<WoodCuttable>()) found.push_back(block);
        return found;
    }
    // The block whose cutter is still there: the one to cut.
    WoodCutter* cutter() const {
        WoodCutter* found = nullptr;
        for (WoodCuttable* block : blocks())
            if (block->m_cutter) found = block->m_cutter.get();
        return found;
    }
    // The pixel over the point of the current cutter's top face at local y `across` and local z
    // `along` (along the cut line).
    glm::vec2 pixel(float across, float along = 0.0f) const {
        const glm::vec3 point = cutter()->transform().transformPoint({0.0f, across, along});
        return glm::vec2(cam->worldToScreenPoint(point));
    }
    void pointer(glm::vec2 at, void (Input::*event)(glm::vec2)) {
        auto& input = world.service<Input>();
        input.beginFrame();
        (input.*event)(at);
        world.frame(1.0f / 60.0f);
    }
    void press(float across, float along = 0.0f) { pointer(pixel(across, along), &Input::onPointerDown); }
    void moveTo(float across, float along = 0.0f) { pointer(pixel(across, along), &Input::onPointerMove); }
    // Down at the first point, one frame at each further one, then up; all on the current block.
    void stroke(const std::vector<glm::vec2>& points) {
        std::vector<glm::vec2> path;
        for (glm::vec2 p : points)
            path.push_back(pixel(p.x, p.y));
        gesture(path);
    }
    void cutOnce() { stroke({{-0.7f, 0.0f}, {0.7f, 0.0f}}); }

    Camera* cam = nullptr;
    GameModeWoodCutting* mode = nullptr;
};

TEST_F(WoodCuttingTest, AStrokeCutsOnlyFromOffTheCentreToBeyondTheBorderWithoutLeavingTheBlock) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points; // (across, along) in the cutter's frame
        bool cuts;
    };
    const Case cases[] = {
        {"from one side to beyond the border on the other", {{-0.7f, 0}, {-0.2f, 0}, {0.3f, 0}, {0.6f, 0}}, true},
        {"the other way round", {{0.7f, 0}, {0.1f, 0}, {-0.6f, 0}}, true},
        {"near the end of the line, off the centre", {{-0.2f, 0.7f}, {0.6f, 0.7f}}, true},
        {"from within 0.4 of the centre, right across", {{-0.3f, 0}, {0, 0}, {0.3f, 0}, {0.75f, 0}}, false},
        {"from within 0.4 of the centre, the other way", {{0.35f, 0}, {-0.75f, 0}}, false},
        {"across the line but short of the border", {{-0.7f, 0}, {0.45f, 0}}, false},
        {"from off the block onto it and across", {{-1.2f, 0}, {-0.7f, 0}, {0.6f, 0}}, true},
        {"off the block and back: a new stroke from there, which cuts", {{-0.7f, 0}, {0.3f, 0}, {1.2f, 0}, {0.7f, 0}, {-0.6f, 0}}, true},
        {"off the block and back: the first stroke is lost", {{-0.7f, 0}, {0.3f, 1.2f}, {0.7f, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        start();
        stroke(c.points);
        EXPECT_EQ(c.cuts ? 3 : 0, mode->iScore());
    }
}

TEST_F(WoodCuttingTest, AStrokeShortOfTheBorderCutsWhenItGoesOnAndReleaseEndsIt) {
    start();
    WoodCutter* first = cutter();
    press(-0.7f);
    EXPECT_TRUE(first->m_bStarted);
    EXPECT_FALSE(first->m_bCanStart);
    moveTo(0.45f);
    EXPECT_EQ(0, mode->iScore());
    EXPECT_TRUE(first->m_bStarted);
    moveTo(0.6f);
    EXPECT_EQ(3, mode->iScore());

    // Lifted short of the border, the stroke is over: the next press starts afresh.
    WoodCutter* second = cutter();
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    stroke({{-0.7f, 0}, {0.45f, 0}});
    EXPECT_FALSE(second->m_bStarted);
    EXPECT_TRUE(second->m_bCanStart);
    stroke({{0.45f, 0}, {-0.7f, 0}});
    EXPECT_EQ(6, mode->iScore());
}

TEST_F(WoodCuttingTest, EachCutScoresThreeSpawnsOneTurnedBlockAndTheHalvesFlyApartAndGo) {
    start();
    WoodCuttable* first = blocks().front();
    Rigidbody* right = cutter()->m_rigidRightHalf.get();
    Rigidbody* left = cutter()->m_rigidLeftHalf.get();
    for (int cut = 1; cut <= 3; ++cut) {
        SCOPED_TRACE(cut);
        WoodCutter* before = cutter();
        cutOnce();
        EXPECT_EQ(3 * cut, mode->iScore());
        WoodCutter* next = cutter();
        ASSERT_NE(nullptr, next);
        EXPECT_NE(before, next);
        Transform& block = next->transform().root();
        EXPECT_NEAR(0.0f, glm::length(block.position()), 1e-5f);
        EXPECT_NEAR(1.0f, block.up().y, 1e-5f); // turned about the vertical only
        EXPECT_EQ(mode, next->m_gameMode.get());
        EXPECT_EQ(cam, next->m_cam.get());
    }
    EXPECT_EQ(4u, blocks().size());

    // The first block's halves left kinematic mode and move away from each other.
    EXPECT_FALSE(right->isKinematic());
    EXPECT_FALSE(left->isKinematic());
    EXPECT_GT(right->velocity().x, 0.5f);
    EXPECT_LT(left->velocity().x, -0.5f);

    // A second of game time after its cut, each spent block goes; the one to cut stays.
    run(1.2);
    ASSERT_EQ(1u, blocks().size());
    EXPECT_NE(first, blocks().front());
    EXPECT_TRUE(blocks().front()->m_cutter);
}

TEST_F(WoodCuttingTest, NothingCutsBeforeTheStartWhilePausedOrAfterTheEnd) {
    WoodCutter* only = cutter();
    cutOnce();
    EXPECT_FALSE(only->m_bStarted);
    start();
    mode->togglePause();
    cutOnce();
    mode->togglePause();
    press(-0.7f);
    mode->finishGame();
    moveTo(0.7f);
    EXPECT_EQ(0, mode->iScore());
    EXPECT_EQ(only, cutter());
    EXPECT_EQ(1u, blocks().size());
}

TEST_F(WoodCuttingTest, BadSceneValuesAreErrorLinesAndNothingBreaks) {
    errors.clear();
    auto& lone = makeGame<GameModeWoodCutting>(45.0f, GameKey::WoodCutting);
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Game: GameModeWoodCutting.m_blockPrefab: no template with a WoodCuttable", errors[0]);
    EXPECT_EQ("Game: GameModeWoodCutting.m_transSpawnPos: missing", errors[1]);
    lone.spawnNewBlock(); // nothing to spawn: no crash

    errors.clear();
    auto& object = world.createObject("Bare", nullptr, false);
    object.addComponent<WoodCuttable>();
    auto& bare = world.createObject("Cutter", &object.transform(), false).addComponent<WoodCutter>();
    world.bringToLife(object);
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Bare: WoodCuttable.m_cutter: missing", errors[0]);
    EXPECT_EQ("Bare/Cutter: WoodCutter needs m_rigidRightHalf, m_rigidLeftHalf and m_transBorderAnchor", errors[1]);
    bare.split(); // no halves to release: the cutter just goes
    frame();
}

// The real scene, cut by a player who splits each block as it comes: it loads without an error
// line, every cut scores with its chop, and the spent blocks go again, so the round never piles up bodies.
TEST_F(WoodCuttingTest, TheSceneSplitsBlockAfterBlockAndClearsAwayTheHalves) {
    clearScene();
    mode = loadGameScene<GameModeWoodCutting>("game_woodcutting");
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(nullptr, mode);
    cam = mode->m_camGame.get();
    ASSERT_NE(nullptr, cam);
    startThroughMenu(*mode);
    std::size_t most = 0;
    for (int cut = 1; cut <= 12; ++cut) {
        ASSERT_NE(nullptr, cutter());
        stroke({{-0.7f, 0}, {-0.2f, 0}, {0.2f, 0}, {0.7f, 0}});
        EXPECT_EQ(3 * cut, mode->iScore());
        EXPECT_TRUE(mode->m_effectCut->m_arParticles.front()->isPlaying());
        run(0.3);
        most = std::max(most, blocks().size());
    }
    EXPECT_LE(most, 8u);
    run(2.0);
    EXPECT_EQ(1u, blocks().size());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb::test
