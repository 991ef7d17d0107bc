// The rules of Roulette on four small categories built in code: what a right or wrong stop
// scores, the bonus for a whole right copy, how the roulette slows, and the new target after
// the fourth category. Stops go through a real tap, as a player's finger does.
#include "support/game_scene_test.h"

#include "minigames/roulette/register.h"
#include "minigames/roulette/roulette.h"

#include <fmt/format.h>

namespace yb {
namespace {

class RouletteTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerRouletteComponents();
    }

    // A category whose members are empty templates named "<category>-<k>".
    RouletteCategory& makeCategory(const std::string& name, int members) {
        auto& object = world.createObject(name, nullptr, false);
        auto& category = object.addComponent<RouletteCategory>();
        for (int k = 0; k < members; ++k) {
            auto tpl = std::make_shared<Template>();
            tpl->root = world.createPrototype(fmt::format("{}-{}", name, k));
            category.m_arCategoryObjects.emplace_back(tpl);
        }
        world.bringToLife(object);
        return category;
    }

    // A game over categories with the given member counts; the copy's place is scaled by 2 so
    // the parts' sizes show where each took its scale from.
    GameModeRoulette& makeRoulette(std::vector<int> members = {3, 4, 2, 5}) {
        auto& left = world.createObject("Template Point");
        left.transform().setPosition({-2, 0, 0});
        auto& right = world.createObject("Copy Point");
        right.transform().setPosition({2, 0, 0});
        std::vector<Ref<RouletteCategory>> categories;
        for (std::size_t i = 0; i < members.size(); ++i)
            categories.emplace_back(&makeCategory(fmt::format("Category {}", i), members[i]));
        return makeGame<GameModeRoulette>(45.0f, GameKey::Roulette, [&](GameModeRoulette& mode) {
            mode.m_transPositionTemplate = &left.transform();
            mode.m_transPositionRoulette = &right.transform();
            mode.m_arRouletteCategories = categories;
        });
    }

    GameModeRoulette& started(GameModeRoulette& mode) {
        startThroughMenu(mode);
        return mode;
    }

    // Waits for the roulette to show the target's member (right) or any other (wrong), then taps.
    void stop(GameModeRoulette& mode, bool right) {
        const int target = mode.m_arITemplate[mode.m_iCategory];
        for (int i = 0; i < 600 && (mode.m_iCategoryObject == target) != right; ++i)
            frame();
        ASSERT_EQ(right, mode.m_iCategoryObject == target);
        tap({640, 360});
    }

    static std::string name(const Ref<SceneObject>& part) { return part ? part->name() : "(gone)"; }
    static int showing(const GameModeRoulette& mode) {
        int n = 0;
        for (auto& part : mode.m_liGoCurrentCategory)
            n += part && part->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(RouletteTest, StopsScoreAsTheyFallAndOnlyAWholeRightCopyEarnsTheBonus) {
    struct Case {
        const char* name;
        std::vector<bool> right;
        int startScore, score;
    };
    const Case cases[] = {
        {"all right", {true, true, true, true}, 10, 19},
        {"the last wrong", {true, true, true, false}, 10, 10},
        {"the first wrong", {false, true, true, true}, 10, 10},
        {"all wrong", {false, false, false, false}, 10, 0},
        {"wrong at 0 stays at 0", {false, true, true, true}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& mode = started(makeRoulette());
        mode.addScore(c.startScore);
        for (std::size_t i = 0; i < c.right.size(); ++i) {
            const std::string wanted = name(mode.m_liGoTemplate[i]);
            stop(mode, c.right[i]);
            if (i + 1 < c.right.size()) { // the stopped part stays in the copy
                ASSERT_EQ(i + 1, mode.m_liGoCopy.size());
                EXPECT_EQ(c.right[i], name(mode.m_liGoCopy.back()) == wanted);
            }
        }
        EXPECT_EQ(c.score, mode.iScore());
        clearScene();
    }
}

TEST_F(RouletteTest, AStopRightAfterTheStartCanBeRightAndASingleMemberAlwaysIs) {
    auto& mode = started(makeRoulette({1, 1, 1, 1}));
    for (int i = 0; i < 4; ++i)
        tap({100, 600});
    EXPECT_EQ(9, mode.iScore());
}

TEST_F(RouletteTest, TheRouletteSlowsFromTheShortestToTheLongestStep) {
    auto& mode = started(makeRoulette());
    const float start = mode.m_fRouletteStartTime;
    struct Case {
        float since, step;
    };
    // Step = 0.2 + 0.8 * curve, the curve eased from 0.1 to 1 over 5 s.
    for (const Case c : {Case{0, 0.28f}, Case{2.5f, 0.64f}, Case{5, 1}, Case{9, 1}, Case{-1, 0.28f}}) {
        SCOPED_TRACE(c.since);
        mode.m_fRouletteStartTime = start - c.since + static_cast<float>(world.time().time - start);
        EXPECT_NEAR(c.step, mode.fStepTime(), 1e-5f);
    }
    mode.m_fRouletteStartTime = start;

    // On the clock: each member shows for the step time of the moment it appeared (to a frame).
    std::vector<double> changes{start};
    int last = mode.m_iCategoryObject;
    while (world.time().time - start < 8.0) {
        frame();
        if (mode.m_iCategoryObject == last) continue;
        last = mode.m_iCategoryObject;
        changes.push_back(world.time().time);
        ASSERT_EQ(1, showing(mode));
    }
    ASSERT_GT(changes.size(), 8u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        mode.m_fRouletteStartTime = start + static_cast<float>(world.time().time - changes[i - 1]);
        EXPECT_NEAR(mode.fStepTime(), changes[i] - changes[i - 1], 1.0 / 60 + 1e-4) << i;
    }
}

TEST_F(RouletteTest, TheFourthStopBringsANewTargetAndTheCopySizedByItsBase) {
    auto& mode = started(makeRoulette());
    mode.m_transPositionRoulette->setLocalScale(glm::vec3(2.0f));
    const auto firstTarget = mode.m_liGoTemplate;
    ASSERT_EQ(4u, firstTarget.size());
    for (int i = 0; i < 3; ++i)
        stop(mode, i % 2 == 0);
    ASSERT_EQ(3u, mode.m_liGoCopy.size());
    const Ref<Transform> base = mode.m_transCopyBase;
    ASSERT_TRUE(base);
    for (auto& part : mode.m_liGoCopy) // every later part has the base's scale
        EXPECT_EQ(base->lossyScale(), part->transform().lossyScale());
    EXPECT_EQ(5u, mode.m_liGoCurrentCategory.size()); // one clone per member of the last category

    stop(mode, true);
    EXPECT_EQ(0, mode.m_iCategory);
    EXPECT_TRUE(mode.m_liGoCopy.empty());
    EXPECT_FALSE(mode.m_transCopyBase);
    for (auto& part : firstTarget) // given back for reuse: parked out of play
        EXPECT_FALSE(part && part->activeInHierarchy()) << "an old target part stayed";
    EXPECT_EQ(4u, mode.m_liGoTemplate.size());
    EXPECT_EQ(3u, mode.m_liGoCurrentCategory.size());
    EXPECT_EQ(1, showing(mode));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RouletteTest, NothingTurnsOrStopsBeforeTheStartOrWhilePaused) {
    auto& mode = makeRoulette();
    tap({640, 360});
    EXPECT_TRUE(mode.m_liGoTemplate.empty());
    startThroughMenu(mode);
    mode.togglePause();
    const int shown = mode.m_iCategoryObject;
    run(3.0);
    tap({640, 360});
    EXPECT_EQ(shown, mode.m_iCategoryObject);
    EXPECT_EQ(0, mode.m_iCategory);
    mode.togglePause();
    bool turned = false;
    for (int i = 0; i < 30; ++i, frame())
        turned = turned || shown != mode.m_iCategoryObject;
    EXPECT_TRUE(turned);
}

TEST_F(RouletteTest, SceneDataItCannotBuildFromIsNamed) {
    makeGame<GameModeRoulette>(45.0f, GameKey::Roulette, [&](GameModeRoulette& mode) {
        mode.m_arRouletteCategories = {&makeCategory("Hats", 2)};
    });
    ASSERT_EQ(3u, errors.size());
    EXPECT_EQ("Game: GameModeRoulette.m_transPositionTemplate: no placement point", errors[0]);
    EXPECT_EQ("Game: GameModeRoulette.m_transPositionRoulette: no placement point", errors[1]);
    EXPECT_EQ("Game: GameModeRoulette.m_arRouletteCategories: 1 categories, the game builds exactly 4", errors[2]);
    errors.clear();
    clearScene();

    // Three categories and one without members still play: no bonus, no crash.
    auto& mode = started(makeRoulette({2, 0, 2}));
    for (int i = 0; i < 6; ++i) {
        tap({640, 360});
        run(0.3);
    }
    EXPECT_EQ("Category 1: RouletteCategory.m_arCategoryObjects: no members", errors.at(0));
    EXPECT_LE(mode.iScore(), 6);
}

} // namespace
} // namespace yb
