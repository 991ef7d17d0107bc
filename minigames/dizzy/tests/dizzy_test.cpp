// The rules of Dizzy with templates built in code: the same-or-other rule against the object
// before and the swipe before, the score, what counts as a swipe, the next object, and how often
// the last template comes again.
#include "support/game_scene_test.h"

#include "engine/data/file_scenes.h"
#include "engine/physics.h"
#include "minigames/dizzy/dizzy.h"
#include "minigames/dizzy/register.h"

#include <fmt/format.h>

namespace yb {
namespace {

constexpr float kRight = 200.0f, kLeft = -200.0f; // pixels: far more than 5% of the screen
constexpr int kObjectLayer = 8;

class DizzyTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerDizzyComponents();
    }
    // As in the scene: the objects pass through each other, so the next one, placed where the
    // swiped one still stands, does not knock it.
    void SetUp() override {
        test::GameSceneTest::SetUp();
        Physics::of(world).setLayersCollide(kObjectLayer, kObjectLayer, false);
    }

    // A template of kind `type` that slides along x only.
    Res<Template> makeTemplate(int type) {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype(fmt::format("Kind {}", type));
        tpl->root->setLayer(kObjectLayer);
        tpl->root->addComponent<BoxCollider>();
        auto& body = tpl->root->addComponent<Rigidbody>();
        body.setUseGravity(false);
        Constraints c;
        c.freezePositionY = c.freezePositionZ = c.freezeRotationX = c.freezeRotationY = c.freezeRotationZ = true;
        body.setConstraints(c);
        auto& object = tpl->root->addComponent<DizzyObject>();
        object.m_iDizzyType = type;
        object.m_fForce = 10.0f;
        return Res<Template>(tpl);
    }
    // A game of `kinds` templates, of types 0, 1, ...; `repeat` is the chance to repeat the last.
    GameModeDizzy& makeDizzy(int kinds, float repeat = 0.5f) {
        auto& spawn = world.createObject("Spawn");
        return makeGame<GameModeDizzy>(45.0f, GameKey::Dizzy, [&](GameModeDizzy& m) {
            for (int i = 0; i < kinds; ++i) m.m_arDizzyPrefabs.push_back(makeTemplate(i));
            m.m_transSpawnPos = &spawn.transform();
            m.m_fRepeatChance = repeat;
        });
    }
    void swipe(float dx, float dy = 0.0f) { gesture(line({640, 360}, {640 + dx, 360 + dy}, 3)); }
};

// Each step names the kind of the object on the stand and the way it is swiped; the templates
// repeat always, so the kind of the next object is set by choosing the template to repeat.
TEST_F(DizzyTest, TheRuleComparesWithTheObjectBeforeAndTheSwipeBefore) {
    struct Step {
        int kind;
        float dx;
        int score; // after the swipe
    };
    struct Case {
        const char* name;
        int kinds;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the first swipe is right only to the right", 2, {{0, kRight, 1}}},
        {"a first swipe to the left is wrong, and 0 stays 0", 2, {{1, kLeft, 0}}},
        {"same kind: the way before", 2, {{0, kRight, 1}, {0, kRight, 2}, {0, kLeft, 1}}},
        {"another kind: the other way", 3, {{0, kRight, 1}, {1, kLeft, 2}, {2, kRight, 3}, {2, kRight, 4}}},
        {"after a wrong swipe the way is the wrong one's", 2,
         {{0, kRight, 1}, {0, kLeft, 0}, {0, kLeft, 1}, {1, kRight, 2}, {1, kLeft, 1}}},
        {"one template: right exactly when it repeats the way before", 1,
         {{0, kRight, 1}, {0, kRight, 2}, {0, kLeft, 1}, {0, kLeft, 2}, {0, kRight, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& mode = makeDizzy(c.kinds, 2.0f);
        mode.m_iLastIndex = c.steps.front().kind;
        startThroughMenu(mode);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(fmt::format("step {}", i + 1));
            ASSERT_TRUE(mode.m_dizzyCurrent);
            ASSERT_EQ(c.steps[i].kind, mode.m_dizzyCurrent->m_iDizzyType);
            if (i + 1 < c.steps.size()) mode.m_iLastIndex = c.steps[i + 1].kind;
            swipe(c.steps[i].dx);
            EXPECT_EQ(c.steps[i].score, mode.iScore());
            EXPECT_EQ(c.steps[i].dx < 0, mode.m_bFlip);
        }
        clearScene();
    }
}

// 5% of 1280 is 64 pixels; of an upright 720, 36.
TEST_F(DizzyTest, OnlyAHorizontalSwipeOfMoreThanATwentiethOfTheWidthCounts) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 by;
        bool counts;
    };
    const Case cases[] = {
        {{1280, 720}, {64, 0}, false},  {{1280, 720}, {-64, 0}, false}, {{1280, 720}, {66, 0}, true},
        {{1280, 720}, {-66, 0}, true},  {{1280, 720}, {30, 400}, false}, {{1280, 720}, {0, 0}, false},
        {{720, 1280}, {36, 0}, false},  {{720, 1280}, {40, -300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}: ({}, {})", c.screen.x, c.screen.y, c.by.x, c.by.y));
        setScreen(c.screen.x, c.screen.y);
        auto& mode = makeDizzy(1);
        startThroughMenu(mode);
        const DizzyObject* first = mode.m_dizzyCurrent.get();
        swipe(c.by.x, c.by.y);
        EXPECT_EQ(c.counts, first != mode.m_dizzyCurrent.get());
        EXPECT_EQ(c.counts && c.by.x > 0 ? 1 : 0, mode.iScore());
        clearScene();
    }
}

TEST_F(DizzyTest, TheSwipedObjectSlidesOffThatWayAndTheNextStandsThereAtOnce) {
    for (const float dx : {kRight, kLeft}) {
        SCOPED_TRACE(dx);
        auto& mode = makeDizzy(3);
        startThroughMenu(mode);
        Ref<DizzyObject> first = mode.m_dizzyCurrent;
        swipe(dx);
        ASSERT_TRUE(mode.m_dizzyCurrent);
        EXPECT_NE(first.get(), mode.m_dizzyCurrent.get());
        EXPECT_EQ(glm::vec3(0.0f), mode.m_dizzyCurrent->transform().position());
        EXPECT_EQ(glm::vec3(dx > 0 ? 10.0f : -10.0f, 0, 0), first->m_rigidThis->velocity());
        run(1.0);
        EXPECT_NEAR(dx > 0 ? 10.0f : -10.0f, first->transform().position().x, 0.5f);
        EXPECT_EQ(glm::vec3(0.0f), mode.m_dizzyCurrent->transform().position());
        clearScene();
    }
}

// Over many draws with four templates the last one comes again about half the time by the
// repeat, plus a quarter of the fresh draws: 0.5 + 0.5 / 4 of all objects.
TEST_F(DizzyTest, AboutHalfTheObjectsRepeatTheLastTemplate) {
    struct Case {
        float chance;
        double repeats; // expected share of objects of the kind before them
    };
    for (const Case c : {Case{0.5f, 0.625}, Case{0.0f, 0.25}, Case{0.8f, 0.85}}) {
        SCOPED_TRACE(c.chance);
        world.random().seed(2024);
        auto& mode = makeDizzy(4, c.chance);
        startThroughMenu(mode);
        constexpr int kDraws = 4000;
        int same = 0;
        for (int i = 0; i < kDraws; ++i) {
            Ref<DizzyObject> before = mode.m_dizzyCurrent;
            mode.spawnRandom();
            same += mode.m_dizzyCurrent->m_iDizzyType == before->m_iDizzyType ? 1 : 0;
            EXPECT_EQ(before->m_iDizzyType, mode.m_iLastType);
            world.destroy(before->object());
        }
        // Four standard deviations of a share of 4000 draws are at most 0.032.
        EXPECT_NEAR(c.repeats, static_cast<double>(same) / kDraws, 0.032);
        clearScene();
    }
}

TEST_F(DizzyTest, TheFirstObjectCountsAsTheSameKindAndComesWithThePlay) {
    auto& mode = makeDizzy(4);
    EXPECT_FALSE(mode.m_dizzyCurrent);
    startThroughMenu(mode);
    ASSERT_TRUE(mode.m_dizzyCurrent);
    EXPECT_EQ(mode.m_dizzyCurrent->m_iDizzyType, mode.m_iLastType);
}

TEST_F(DizzyTest, SwipesBeforeTheStartWhilePausedAndAfterTheEndAreIgnored) {
    enum class When { BeforeStart, Paused, Finished };
    for (const When when : {When::BeforeStart, When::Paused, When::Finished}) {
        SCOPED_TRACE(static_cast<int>(when));
        auto& mode = makeDizzy(2);
        if (when != When::BeforeStart) startThroughMenu(mode);
        if (when == When::Paused) mode.togglePause();
        if (when == When::Finished) mode.finishGame();
        mode.m_menu->object().setActive(false); // its panels would hold the press anyway
        const DizzyObject* standing = mode.m_dizzyCurrent.get();
        swipe(kRight);
        EXPECT_EQ(standing, mode.m_dizzyCurrent.get());
        EXPECT_EQ(0, mode.iScore());
        EXPECT_FALSE(mode.m_bFlip);
        clearScene();
    }
}

TEST_F(DizzyTest, ATemplateWithoutADizzyObjectIsNamedAndNeverDrawn) {
    auto& spawn = world.createObject("Spawn");
    auto broken = std::make_shared<Template>();
    broken->root = world.createPrototype("Plain");
    auto& mode = makeGame<GameModeDizzy>(45.0f, GameKey::Dizzy, [&](GameModeDizzy& m) {
        m.m_arDizzyPrefabs = {Res<Template>(broken), makeTemplate(3)};
        m.m_transSpawnPos = &spawn.transform();
        m.m_iLastIndex = 1;
        m.m_fRepeatChance = 2.0f;
    });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Game: GameModeDizzy: m_arDizzyPrefabs[0] has no DizzyObject", errors[0]);
    startThroughMenu(mode);
    ASSERT_TRUE(mode.m_dizzyCurrent);
    EXPECT_EQ(3, mode.m_dizzyCurrent->m_iDizzyType);
    clearScene();
    errors.clear();

    auto& empty = makeGame<GameModeDizzy>(45.0f, GameKey::Dizzy);
    EXPECT_EQ(std::vector<std::string>{"Game: GameModeDizzy: m_arDizzyPrefabs is empty"}, errors);
    startThroughMenu(empty);
    swipe(kRight);
    EXPECT_FALSE(empty.m_dizzyCurrent);
    EXPECT_EQ(0, empty.iScore());
}

// The real scene: it loads cleanly, and its far edges take every swiped object away, so a long
// game holds no more than the one on the counter and the few still sliding.
TEST_F(DizzyTest, TheSceneTakesEverySwipedObjectAway) {
    registerPhysicsComponents();
    FileScenes scenes(world.service<Resources>());
    ASSERT_TRUE(scenes.build(world, "game_dizzy"));
    auto* mode = world.findObjectOfType<GameModeDizzy>();
    ASSERT_TRUE(mode);
    startThroughMenu(*mode);
    auto objects = [&] {
        int n = 0;
        for (auto& root : world.roots()) n += root->getComponent<DizzyObject>() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 40; ++i) {
        swipe(i % 3 ? kRight : kLeft);
        frames(15);
    }
    EXPECT_LE(objects(), 4);
    run(2.0);
    EXPECT_EQ(1, objects());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb
