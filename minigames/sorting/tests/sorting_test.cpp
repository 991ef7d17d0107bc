// The rules of Sorting on a small floor built in code: the spot in the middle and a box on each
// side. Which box a swipe sends the object to, what the box makes of it, when the next object
// comes, and what a swipe does while the waiting object still moves.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/sorting/register.h"
#include "minigames/sorting/sorting.h"
#include "minigames/sorting/tests/crates.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {
namespace {

constexpr int kObjectLayer = 8;
constexpr float kForce = 8.0f;
// Pixels on the 1280 x 720 screen: a fifth of its width or height.
constexpr glm::vec2 kRight{256, 0}, kLeft{-256, 0}, kUp{0, 144}, kDown{0, -144};

class SortingTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerSortingComponents();
    }
    // As in the scene: the objects pass through each other, so the next one, placed where the
    // swiped one still stands, does not knock it.
    void SetUp() override {
        test::GameSceneTest::SetUp();
        world.random().seed(11);
        Physics::of(world).setLayersCollide(kObjectLayer, kObjectLayer, false);
    }

    // A template of kind `type` standing on the spot at (0, 0, 0).
    Res<Template> makeTemplate(int type) {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype(fmt::format("Kind {}", type));
        tpl->root->setLayer(kObjectLayer);
        tpl->root->addComponent<BoxCollider>().setSize({0.9f, 0.9f, 0.9f});
        auto& body = tpl->root->addComponent<Rigidbody>();
        body.setUseGravity(false);
        Constraints c;
        c.freezePositionY = c.freezeRotationX = c.freezeRotationY = c.freezeRotationZ = true;
        body.setConstraints(c);
        auto& object = tpl->root->addComponent<DizzyObject>();
        object.m_iDizzyType = type;
        object.m_fForce = kForce;
        return Res<Template>(tpl);
    }
    // Kind 0 goes right, 1 left, 2 up (world +z), 3 down; four templates, one of each kind.
    GameModeSorting& makeSorting() {
        box(0, {3, 0, 0});
        box(1, {-3, 0, 0});
        box(2, {0, 0, 3});
        box(3, {0, 0, -3});
        return makeGame<GameModeSorting>(45.0f, GameKey::Sorting, [&](GameModeSorting& m) {
            for (int i = 0; i < 4; ++i) m.m_arPrefabs.push_back(makeTemplate(i));
        });
    }
    void box(int type, glm::vec3 at) {
        auto& o = world.createObject(fmt::format("Box {}", type));
        o.transform().setPosition(at);
        auto& volume = o.addComponent<BoxCollider>();
        volume.setSize({2, 2, 2});
        volume.setTrigger(true);
        o.addComponent<SortingBox>().m_iType = type;
    }
    void swipe(glm::vec2 by) { gesture(line({640, 360}, glm::vec2(640, 360) + by, 3)); }
    int objects() {
        int n = 0;
        for (auto& root : world.roots()) n += root->getComponent<DizzyObject>() ? 1 : 0;
        return n;
    }
};

// Each step sets the kind of the waiting object, swipes it and lets it land.
TEST_F(SortingTest, TheBoxOfTheObjectsKindScoresTwoAndAnyOtherCostsAPoint) {
    struct Step {
        int kind;
        glm::vec2 by;
        int score; // once the object has landed
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"each box takes its kind", {{0, kRight, 2}, {1, kLeft, 4}, {2, kUp, 6}, {3, kDown, 8}}},
        {"a wrong box costs a point", {{0, kRight, 2}, {1, kRight, 1}, {3, kUp, 0}}},
        {"the score never drops below 0", {{2, kDown, 0}, {0, kLeft, 0}, {2, kUp, 2}}},
        // 200 of 1280 is more than 100 of 720; 128 of 1280 ties with 72 of 720 and goes vertical.
        {"a slanted swipe goes along its larger share", {{0, {200, 100}, 2}, {1, {-200, -100}, 4}, {3, {100, -100}, 6}}},
        {"an exact tie goes along the vertical", {{2, {128, 72}, 2}, {3, {-128, -72}, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& mode = makeSorting();
        startThroughMenu(mode);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(fmt::format("step {}", i + 1));
            ASSERT_TRUE(mode.m_dizzyCurrent);
            mode.m_dizzyCurrent->m_iDizzyType = c.steps[i].kind;
            swipe(c.steps[i].by);
            run(0.6);
            EXPECT_EQ(c.steps[i].score, mode.iScore());
            EXPECT_EQ(1, objects()); // the landed one is gone, the next one waits
        }
        clearScene();
    }
}

TEST_F(SortingTest, TheNextObjectStandsOnTheSpotAsSoonAsOneStartsSliding) {
    struct Case {
        glm::vec2 by;
        bool slides;
    };
    // 1% of 1280 is 12.8 pixels, of 720 7.2: a move of at most that on both axes is a tap.
    const Case cases[] = {{kRight, true}, {kDown, true}, {{0, 0}, false}, {{12, -7}, false}, {{14, 0}, true}, {{0, 8}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("({}, {})", c.by.x, c.by.y));
        auto& mode = makeSorting();
        EXPECT_FALSE(mode.m_dizzyCurrent);
        startThroughMenu(mode);
        Ref<DizzyObject> first = mode.m_dizzyCurrent;
        ASSERT_TRUE(first);
        swipe(c.by);
        ASSERT_TRUE(mode.m_dizzyCurrent);
        EXPECT_EQ(c.slides, first.get() != mode.m_dizzyCurrent.get());
        EXPECT_EQ(glm::vec3(0.0f), mode.m_dizzyCurrent->transform().position());
        EXPECT_EQ(c.slides ? kForce : 0.0f, first->fSpeed());
        EXPECT_EQ(c.slides ? 2 : 1, objects());
        clearScene();
    }
}

// The waiting object is knocked into a slide to the right (that crate taken away, so it slides on
// freely); a swipe up meanwhile brings no new object. Stopped at once, the object goes up into
// that crate after all and the next one takes its place; stopped after 0.4 s, the swipe is
// forgotten and the object waits where it stopped.
TEST_F(SortingTest, ASwipeWhileTheObjectStillMovesIsHeldForAMoment) {
    struct Case {
        double stopAfter; // seconds after the swipe
        bool carriedOut;
    };
    for (const Case c : {Case{0.0, true}, Case{0.5, false}}) {
        SCOPED_TRACE(c.stopAfter);
        auto& mode = makeSorting();
        world.destroy(*world.find("Box 0"));
        startThroughMenu(mode);
        Ref<DizzyObject> first = mode.m_dizzyCurrent;
        first->m_iDizzyType = 2;
        first->m_rigidThis->setVelocity({kForce, 0, 0});
        swipe(kUp);
        EXPECT_EQ(first.get(), mode.m_dizzyCurrent.get());
        EXPECT_EQ(1, objects());
        run(c.stopAfter);
        ASSERT_TRUE(first);
        first->m_rigidThis->setVelocity(glm::vec3(0.0f));
        run(0.6);
        EXPECT_EQ(c.carriedOut ? 2 : 0, mode.iScore());
        ASSERT_TRUE(mode.m_dizzyCurrent);
        EXPECT_EQ(c.carriedOut, first.get() != mode.m_dizzyCurrent.get());
        EXPECT_EQ(1, objects());
        if (!c.carriedOut) {
            EXPECT_EQ(0.0f, first->fSpeed());
            EXPECT_EQ(0.0f, first->transform().position().z);
        }
        clearScene();
    }
}

TEST_F(SortingTest, ASwipeThatStartsOnThePauseButtonMovesNothing) {
    auto& mode = makeSorting();
    startThroughMenu(mode);
    auto cover = coverWithButton();
    const DizzyObject* waiting = mode.m_dizzyCurrent.get();
    swipe(kRight);
    EXPECT_EQ(waiting, mode.m_dizzyCurrent.get());
    EXPECT_EQ(0.0f, waiting->fSpeed());
    world.destroy(*cover.root);
    frame();
    swipe(kRight);
    EXPECT_NE(waiting, mode.m_dizzyCurrent.get());
}

// A snowball rolling through a box is no sorting object: it scores nothing and rolls on.
TEST_F(SortingTest, ABoxJudgesOnlySortingObjects) {
    auto& mode = makeSorting();
    startThroughMenu(mode);
    auto& ball = world.createObject("Snowball");
    ball.transform().setPosition({3, 0, 2.5f});
    ball.addComponent<SphereCollider>();
    auto& body = ball.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({0, 0, -kForce});
    run(0.6);
    EXPECT_EQ(0, mode.iScore());
    EXPECT_LT(ball.transform().position().z, -1.5f);
    EXPECT_EQ(1, objects());
}

TEST_F(SortingTest, ATemplateWithoutADizzyObjectIsNamedAndNeverDrawn) {
    auto broken = std::make_shared<Template>();
    broken->root = world.createPrototype("Plain");
    auto& mode = makeGame<GameModeSorting>(45.0f, GameKey::Sorting, [&](GameModeSorting& m) {
        m.m_arPrefabs = {Res<Template>(broken), makeTemplate(3)};
    });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Game: GameModeSorting: m_arPrefabs[0] has no DizzyObject", errors[0]);
    startThroughMenu(mode);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(mode.m_dizzyCurrent);
        EXPECT_EQ(3, mode.m_dizzyCurrent->m_iDizzyType);
        swipe(kRight);
    }
    clearScene();
    errors.clear();

    auto& empty = makeGame<GameModeSorting>(45.0f, GameKey::Sorting);
    EXPECT_EQ(std::vector<std::string>{"Game: GameModeSorting: m_arPrefabs is empty"}, errors);
    startThroughMenu(empty);
    swipe(kRight);
    EXPECT_FALSE(empty.m_dizzyCurrent);
    EXPECT_EQ(0, empty.iScore());
}

// The real scene: it loads cleanly, each crate takes the kind it shows, and the objects sent
// into the crates are all taken away, so a long game holds only the waiting one and the few on
// their way.
TEST_F(SortingTest, TheScenesCratesTakeTheirKindsAndEveryObjectSent) {
    auto* mode = loadGameScene<GameModeSorting>("game_sorting");
    ASSERT_TRUE(mode);
    EXPECT_TRUE(errors.empty()) << errors.front();
    startThroughMenu(*mode);
    const glm::vec2 screen(1280, 720);
    int expected = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(mode->m_dizzyCurrent);
        const DizzyObject& object = *mode->m_dizzyCurrent;
        const bool wrong = i % 5 == 4;
        const int type = (object.m_iDizzyType + (wrong ? 1 : 0)) % 4;
        expected = std::max(0, expected + (wrong ? -1 : 2));
        const glm::vec2 way = sorting::v2TowardsCrate(world, type, object.transform().position());
        ASSERT_NE(glm::vec2(0.0f), way) << "no crate for kind " << type;
        swipe(way * screen);
        frames(10);
        EXPECT_LE(objects(), 3);
    }
    run(1.0);
    EXPECT_EQ(expected, mode->iScore());
    EXPECT_EQ(1, objects());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb
