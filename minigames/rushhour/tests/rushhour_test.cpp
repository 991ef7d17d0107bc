// The rules of Rush hour on small boards built in code: which way a swipe sends a block, the
// lanes, the solve and the layouts that follow it, and when the board listens at all.
#include "support/game_scene_test.h"

#include "engine/data/file_scenes.h"
#include "engine/physics.h"
#include "minigames/rushhour/register.h"
#include "minigames/rushhour/rushhour.h"
#include "minigames/rushhour/tests/puzzle.h"

#include <fmt/format.h>
#include <set>

namespace yb {
namespace {

constexpr int kGiftLayer = 9;
constexpr int kZoneLayer = 10;

// A board 4 cells wide (x -2..2) and 4 high (z -2..2), seen from above; the present's row is
// z 0..1 and its way out the gap in the right edge.
class RushHourTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerRushHourComponents();
    }
    void SetUp() override {
        test::GameSceneTest::SetUp();
        world.random().seed(5);
        auto& physics = Physics::of(world);
        for (int layer = 0; layer < kLayerCount; ++layer)
            physics.setLayersCollide(kZoneLayer, layer, layer == kGiftLayer);
    }

    // The walls and the camera; clearScene() takes them away with the game.
    void makeBoard() {
        wall({-2.5f, 0, 0}, {1, 1, 6});
        wall({0, 0, 2.5f}, {6, 1, 1});
        wall({0, 0, -2.5f}, {6, 1, 1});
        wall({2.5f, 0, -1.0f}, {1, 1, 2});
        wall({2.5f, 0, 1.5f}, {1, 1, 1});
        cam = &makeCamera({0, 10, 0}, 3.0f);
        cam->transform().setEulerAngles({90, 0, 0});
    }

    void wall(glm::vec3 at, glm::vec3 size) {
        auto& o = world.createObject("Wall");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
    }
    // A block of `cells` (x by z) centred at `at`, free along the axes not in `lock`.
    MoveableBlock& block(SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 cells,
                         Constraints lock = {}) {
        auto& o = world.createObject(name, &parent.transform());
        o.transform().setLocalPosition({at.x, 0, at.y});
        o.addComponent<BoxCollider>().setSize({cells.x - 0.06f, 0.6f, cells.y - 0.06f});
        auto& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        lock.freezePositionY = lock.freezeRotationX = lock.freezeRotationY = lock.freezeRotationZ = true;
        body.setConstraints(lock);
        auto& b = o.addComponent<MoveableBlock>();
        b.m_fForce = 8.0f;
        return b;
    }
    static Constraints lane(bool horizontal) {
        Constraints c;
        (horizontal ? c.freezePositionZ : c.freezePositionX) = true;
        return c;
    }
    // A layout: the present at the left of its row, its zone, and an upright blocker in the
    // present's way when asked for.
    SceneObject& layout(SceneObject& layouts, const std::string& name, bool blocked) {
        auto& o = world.createObject(name, &layouts.transform());
        o.setActive(false);
        auto& gift = block(o, "Gift", {-1.0f, 0.5f}, {2, 1}, lane(true));
        gift.object().setLayer(kGiftLayer);
        auto& zone = world.createObject("Zone", &o.transform());
        zone.setLayer(kZoneLayer);
        zone.transform().setLocalPosition({0, 0, 0.5f});
        auto& trigger = zone.addComponent<BoxCollider>();
        trigger.setSize({4, 1, 1});
        trigger.setTrigger(true);
        zone.addComponent<RushHourGift>();
        if (blocked) block(o, "Blocker", {1.5f, 0.0f}, {1, 2}, lane(false));
        return o;
    }
    GameModeRushHour& makeRushHour(int layoutCount, bool blocked = false, int shownInScene = -1) {
        makeBoard();
        auto& layouts = world.createObject("Layouts");
        for (int i = 0; i < layoutCount; ++i)
            layout(layouts, fmt::format("Layout {}", i), blocked).setActive(i == shownInScene);
        auto& mode = makeGame<GameModeRushHour>(45.0f, GameKey::RushHour, [&](GameModeRushHour& m) {
            m.m_transLayouts = &layouts.transform();
        });
        world.createObject("Mover").addComponent<BlockMover>().m_cam = cam;
        return mode;
    }
    MoveableBlock& current(const GameModeRushHour& mode, const char* name) const {
        return *mode.m_goCurrentLayout->findChild(name)->getComponent<MoveableBlock>();
    }
    glm::vec2 pixelOf(const MoveableBlock& b) const { return glm::vec2(cam->worldToScreenPoint(b.transform().position())); }
    void swipe(const MoveableBlock& b, glm::vec2 by) { gesture(line(pixelOf(b), pixelOf(b) + by, 4)); }
    static int activeLayouts(const GameModeRushHour& mode) {
        int n = 0;
        for (auto& child : mode.m_transLayouts->object().children())
            n += child->activeSelf() ? 1 : 0;
        return n;
    }

    Camera* cam = nullptr;
};

// Shares of the screen: on 1280 x 720, 12.8 pixels across and 7.2 up are 1%.
TEST_F(RushHourTest, ASwipeSendsTheBlockAlongItsLargerShareOfTheScreenAtTheRelease) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        glm::vec2 by;
        glm::vec2 velocity; // world x and z
    };
    const Case cases[] = {
        {"right", {1280, 720}, {200, 40}, {8, 0}},
        {"left", {1280, 720}, {-90, 30}, {-8, 0}},
        {"down", {1280, 720}, {60, -50}, {0, -8}},
        {"more pixels across, a larger share up", {1280, 720}, {100, 80}, {0, 8}},
        {"an exact tie goes up", {1280, 720}, {64, 36}, {0, 8}},
        {"upright screen: the same pixels weigh the other way", {720, 1280}, {100, 80}, {8, 0}},
        {"1% both ways is no swipe", {1280, 720}, {12.8f, -7.2f}, {0, 0}},
    };
    auto& mode = makeRushHour(1);
    startThroughMenu(mode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(c.screen.x, c.screen.y);
        MoveableBlock& b = block(world.createObject("Free"), "Block", {-1.0f, -1.0f}, {1, 1});
        const glm::vec2 at = pixelOf(b);
        gesture(line(at, at + c.by, 4));
        const glm::vec3 v = b.m_rigidThis->velocity();
        EXPECT_NEAR(c.velocity.x, v.x, 1e-4f);
        EXPECT_NEAR(c.velocity.y, v.z, 1e-4f);
        EXPECT_FALSE(world.findObjectOfType<BlockMover>()->m_moveable);
        world.destroy(*b.object().parent());
        frame();
    }
}

TEST_F(RushHourTest, TheReleaseDecidesAndAPressBesideTheBlocksPicksNone) {
    auto& mode = makeRushHour(1, true);
    startThroughMenu(mode);
    MoveableBlock& blocker = current(mode, "Blocker");
    const glm::vec2 at = pixelOf(blocker);
    auto& input = world.service<Input>();
    input.beginFrame();
    input.onPointerDown(at);
    world.frame(1.0f / 60.0f);
    for (int i = 1; i <= 20; ++i) {
        input.beginFrame();
        input.onPointerMove(at - glm::vec2(0, 10 * i));
        world.frame(1.0f / 60.0f);
    }
    EXPECT_EQ(glm::vec3(0.0f), blocker.m_rigidThis->velocity()); // dragging moves nothing
    input.beginFrame();
    input.onPointerUp(at - glm::vec2(0, 200));
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(glm::vec3(0, 0, -8), blocker.m_rigidThis->velocity());
    run(1.0);

    MoveableBlock& gift = current(mode, "Gift");
    const glm::vec2 beside(cam->worldToScreenPoint({-1.5f, 0, -0.5f}));
    gesture(line(beside, beside + glm::vec2(400, 0), 4));
    EXPECT_EQ(glm::vec3(0.0f), gift.m_rigidThis->velocity());
    EXPECT_FALSE(world.findObjectOfType<BlockMover>()->m_moveable);
}

TEST_F(RushHourTest, ABlockSwipedAcrossItsLaneStaysAndAlongItSlidesToTheWall) {
    auto& mode = makeRushHour(1, true);
    startThroughMenu(mode);
    MoveableBlock& blocker = current(mode, "Blocker");
    MoveableBlock& gift = current(mode, "Gift");
    swipe(blocker, {-300, 0});
    swipe(gift, {0, 200});
    run(1.0);
    EXPECT_EQ(glm::vec3(1.5f, 0, 0), blocker.transform().position());
    EXPECT_EQ(glm::vec3(-1.0f, 0, 0.5f), gift.transform().position());
    swipe(gift, {300, 0}); // up to the blocker, on the cell before it
    run(1.0);
    EXPECT_EQ(glm::vec3(0.0f, 0, 0.5f), gift.transform().position());
    swipe(blocker, {0, -300});
    run(1.0);
    EXPECT_EQ(glm::vec3(1.5f, 0, -1.0f), blocker.transform().position());
    EXPECT_EQ(glm::vec3(0.0f), blocker.m_rigidThis->velocity());
    EXPECT_EQ(0, mode.iScore());
}

// Solving five times over three layouts: each solve adds 10 and brings a layout not played in
// this round; when all have been played, the others come back in their starting arrangement.
TEST_F(RushHourTest, EachSolveScoresTenAndBringsAnUnplayedLayout) {
    auto& mode = makeRushHour(3, true);
    startThroughMenu(mode);
    std::set<const SceneObject*> played{mode.m_goCurrentLayout.get()};
    for (int solve = 1; solve <= 5; ++solve) {
        SCOPED_TRACE(fmt::format("solve {}", solve));
        const SceneObject* before = mode.m_goCurrentLayout.get();
        // The starting arrangement, also for a layout played before.
        EXPECT_EQ(glm::vec3(1.5f, 0, 0), current(mode, "Blocker").transform().position());
        EXPECT_EQ(glm::vec3(-1.0f, 0, 0.5f), current(mode, "Gift").transform().position());
        swipe(current(mode, "Blocker"), {0, -300});
        run(1.0);
        swipe(current(mode, "Gift"), {300, 0});
        run(1.0);
        EXPECT_EQ(10 * solve, mode.iScore());
        EXPECT_NE(before, mode.m_goCurrentLayout.get());
        EXPECT_EQ(1, activeLayouts(mode));
        if (solve < 3) {
            EXPECT_TRUE(played.insert(mode.m_goCurrentLayout.get()).second);
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RushHourTest, ALayoutShownInTheSceneIsTheCurrentOne) {
    auto& mode = makeRushHour(3, false, 1);
    EXPECT_EQ("Layout 1", mode.m_goCurrentLayout->name());
    EXPECT_EQ(1, activeLayouts(mode));
    EXPECT_EQ(2u, mode.m_liGoLayouts.size());
}

TEST_F(RushHourTest, ALoneLayoutComesBackAfterItsSolve) {
    auto& lone = makeRushHour(1);
    startThroughMenu(lone);
    const SceneObject* only = lone.m_goCurrentLayout.get();
    for (int solve = 1; solve <= 2; ++solve) {
        swipe(current(lone, "Gift"), {300, 0});
        run(1.0);
        EXPECT_EQ(10 * solve, lone.iScore());
        EXPECT_EQ(only, lone.m_goCurrentLayout.get());
        EXPECT_TRUE(only->activeSelf());
    }
}

TEST_F(RushHourTest, AGameWithoutItsLayoutsSaysSoAndPlaysOn) {
    auto& mode = makeGame<GameModeRushHour>(45.0f, GameKey::RushHour);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Game: GameModeRushHour: m_transLayouts is not set", errors[0]);
    startThroughMenu(mode);
    mode.addScore(10);
    EXPECT_EQ(10, mode.iScore());
    EXPECT_FALSE(mode.m_goCurrentLayout);
}

TEST_F(RushHourTest, SwipesBeforeTheStartWhilePausedAndAfterTheEndMoveNothing) {
    enum class When { BeforeStart, Paused, Finished };
    for (const When when : {When::BeforeStart, When::Paused, When::Finished}) {
        SCOPED_TRACE(static_cast<int>(when));
        auto& mode = makeRushHour(1);
        if (when != When::BeforeStart) startThroughMenu(mode);
        if (when == When::Paused) mode.togglePause();
        if (when == When::Finished) mode.finishGame();
        mode.m_menu->object().setActive(false); // its panels would hold the press anyway
        MoveableBlock& gift = current(mode, "Gift");
        swipe(gift, {300, 0});
        EXPECT_EQ(glm::vec3(0.0f), gift.m_rigidThis->velocity());
        EXPECT_FALSE(world.findObjectOfType<BlockMover>()->m_moveable);
        clearScene();
    }
}

// --- The scene's layouts ------------------------------------------------------------------------

class RushHourSceneTest : public RushHourTest {
protected:
    // The real scene built into the test world, its game started through the menu.
    GameModeRushHour& loadScene() {
        registerPhysicsComponents();
        FileScenes scenes(world.service<Resources>());
        EXPECT_TRUE(scenes.build(world, "game_rushhour"));
        auto* mode = world.findObjectOfType<GameModeRushHour>();
        mode->m_fRoundTime = 600.0f; // time for every layout in one round
        startThroughMenu(*mode);
        return *mode;
    }
};

// Every layout of the scene is solved on the grid by a breadth-first search over slides, and the
// solution is then played with real slides in the real scene: the present must get out and
// score, and every piece must end each slide where the grid says. The layouts come from easy to
// hard: none needs fewer slides than the one before it.
TEST_F(RushHourSceneTest, EveryLayoutOfTheSceneIsSolvableAndPlaysAsTheGridSays) {
    GameModeRushHour& mode = loadScene();
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<SceneObject*> layouts;
    for (auto& child : mode.m_transLayouts->object().children()) layouts.push_back(child.get());
    ASSERT_GE(layouts.size(), 6u);
    int score = 0;
    std::size_t slides = 0;
    for (SceneObject* layout : layouts) {
        SCOPED_TRACE(layout->name());
        mode.m_liGoLayouts = {Ref<SceneObject>(layout)};
        if (mode.m_goCurrentLayout.get() != layout) mode.nextLayout();
        ASSERT_EQ(layout, mode.m_goCurrentLayout.get());
        const auto puzzle = rushhour::Puzzle::of(*layout);
        ASSERT_FALSE(puzzle.pieces.empty());
        ASSERT_EQ("Gift", puzzle.pieces[0].block->object().name());
        ASSERT_TRUE(puzzle.pieces[0].horizontal && puzzle.pieces[0].lane == rushhour::Puzzle::kExitRow);
        for (auto& piece : puzzle.pieces)
            EXPECT_EQ("", piece.problem) << piece.block->object().name();
        ASSERT_TRUE(puzzle.fits(puzzle.start)) << "pieces overlap or stick out";
        const auto solution = puzzle.solve();
        ASSERT_TRUE(solution) << "no solution";
        EXPECT_GE(solution->size(), slides);
        slides = solution->size();
        rushhour::Places expected = puzzle.start;
        for (const auto& [i, to] : *solution) {
            const auto& piece = puzzle.pieces[i];
            const float step = to > piece.place() ? 0.5f : -0.5f;
            ASSERT_TRUE(piece.block->bMove(piece.horizontal ? glm::vec3(step, 0, 0) : glm::vec3(0, step, 0), false));
            run(1.0);
            expected[i] = to;
            for (std::size_t k = 0; k < puzzle.pieces.size(); ++k)
                ASSERT_EQ(expected[k], puzzle.pieces[k].place())
                    << puzzle.pieces[k].block->object().name() << " after sliding " << piece.block->object().name();
        }
        ASSERT_TRUE(puzzle.pieces[0].block->bMove({0.5f, 0, 0}, false));
        run(1.0);
        score += 10;
        EXPECT_EQ(score, mode.iScore());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb
