// The rules of Christmas presents on a small board built in code: what right and wrong taps
// score, that the tapped slot always gets a new present, that one present always matches the
// wish, that the wish cannot be tapped, and what bad scene data says.
#include "support/game_scene_test.h"

#include "engine/physics/collider.h"
#include "minigames/christmas/christmas.h"
#include "minigames/christmas/register.h"

#include <fmt/format.h>

namespace yb {
namespace {

// Fixture that builds a complete board from empty prototypes, so the rules can be tested without
// scene files or models.
class ChristmasTest : public test::GameSceneTest {
protected:
    // This hides the base class's static function of the same name, so the base setup has to be
    // called explicitly before the types are registered.
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerChristmasComponents();
    }

    static Res<Template> makeTemplate(World& w, const std::string& name) {
        auto tpl = std::make_shared<Template>();
        tpl->root = w.createPrototype(name);
        return Res<Template>(tpl);
    }

    // The object is brought to life only after its member list is filled, so the category starts
    // with all its members.
    RouletteCategory& makeCategory(const std::string& name, int members) {
        auto& object = world.createObject(name, nullptr, false);
        auto& category = object.addComponent<RouletteCategory>();
        for (int k = 0; k < members; ++k)
            category.m_arCategoryObjects.push_back(makeTemplate(world, fmt::format("{}-{}", name, k)));
        world.bringToLife(object);
        return category;
    }

    // Slots 2 units apart along x; the wish is shown above them.
    GameModeChristmas& makeChristmas(std::vector<int> members = {3, 2, 2}, int slots = 5) {
        std::vector<Ref<Transform>> positions;
        for (int p = 0; p < slots; ++p) {
            auto& slot = world.createObject(fmt::format("Slot {}", p));
            // Five slots stand at x = 0, 2, 4, 6 and 8.
            slot.transform().setPosition({2.0f * p, 0, 0});
            positions.emplace_back(&slot.transform());
        }
        auto& anchor = world.createObject("Wish");
        anchor.transform().setPosition({0, 5, 0});
        std::vector<Ref<RouletteCategory>> categories;
        for (std::size_t i = 0; i < members.size(); ++i)
            categories.emplace_back(&makeCategory(fmt::format("Category {}", i), members[i]));
        auto root = makeTemplate(world, "Present");
        root->root->addComponent<SpawnObject>();
        auto tappable = makeTemplate(world, "Touch");
        tappable->root->addComponent<ChristmasObject>();
        tappable->root->addComponent<BoxCollider>();
        // The fields are set in the callback because onCreate already reads them to size its
        // arrays and check the data.
        return makeGame<GameModeChristmas>(45.0f, GameKey::Christmas, [&](GameModeChristmas& mode) {
            mode.m_arTransPositions = positions;
            mode.m_transAnchorCurrent = &anchor.transform();
            mode.m_arRouletteCategories = categories;
            mode.m_goSpawnPrefab = root;
            mode.m_goChristmasObjectPrefab = tappable;
        });
    }

    static int matching(const GameModeChristmas& mode) {
        int n = 0;
        for (auto& makeUp : mode.m_arRandomObject)
            n += makeUp.Equals(mode.m_objectCurrent) ? 1 : 0;
        return n;
    }
    // First slot whose present matches the wish, or differs from it when matches is false; -1 if
    // there is none.
    static int slotOf(const GameModeChristmas& mode, bool matches) {
        for (int p = 0; p < static_cast<int>(mode.m_arRandomObject.size()); ++p)
            if (mode.m_arRandomObject[p].Equals(mode.m_objectCurrent) == matches) return p;
        return -1;
    }
    // A press on slot p's tappable part, as the collider's press notification delivers it.
    static void press(GameModeChristmas& mode, int p) {
        // The touch part is a child of the slot's base, so the search starts there. The slot must
        // hold a built present.
        mode.m_arTransBase[p]->object().getComponentInChildren<ChristmasObject>()->onPressed();
    }
};

TEST_F(ChristmasTest, RightAndWrongTapsScoreAndAlwaysRebuildTheTappedSlot) {
    struct Case {
        bool right;
        int startScore, score;
    };
    // With +1 and -3 the cases give 5 + 1 = 6, 5 - 3 = 2, 2 - 3 held at 0 instead of -1, and 0 + 1
    // = 1.
    for (const Case c : {Case{true, 5, 6}, Case{false, 5, 2}, Case{false, 2, 0}, Case{true, 0, 1}}) {
        SCOPED_TRACE(fmt::format("{} tap from {}", c.right ? "right" : "wrong", c.startScore));
        auto& mode = makeChristmas({3, 3, 3}); // 27 looks: a wrong present is likely on the board
        startThroughMenu(mode);
        mode.addScore(c.startScore);
        int p = slotOf(mode, c.right);
        for (int tries = 0; p < 0 && tries < 50; ++tries) { // all five alike: draw again
            mode.generateAll();
            p = slotOf(mode, c.right);
        }
        ASSERT_GE(p, 0);
        // These references do not keep their objects alive: they turn empty once the object is
        // destroyed, which is how the checks below detect a replacement.
        const Ref<SpawnObject> before = mode.m_arGoCurrent[p];
        const Ref<SpawnObject> wish = mode.m_goCurrent;
        press(mode, p);
        // Lets the destruction requested by the tap take effect before the references are checked.
        frame();
        EXPECT_EQ(c.score, mode.iScore());
        EXPECT_FALSE(before) << "the tapped present stayed";
        ASSERT_TRUE(mode.m_arGoCurrent[p]);
        EXPECT_EQ(std::to_string(p), mode.m_arGoCurrent[p]->object().name());
        EXPECT_EQ(c.right, !wish) << "a new wish comes after a right tap only";
        EXPECT_GE(matching(mode), 1);
        // The next case builds its own board in the same world.
        clearScene();
    }
}

TEST_F(ChristmasTest, ThroughManyTapsTheBoardIsFullAndOnePresentMatchesTheWish) {
    // Different member counts per category make a mixed-up category index show in the range check
    // below.
    auto& mode = makeChristmas({4, 3, 2}, 6);
    startThroughMenu(mode);
    // Random taps hit both right and wrong presents, so the match has to survive replacements with
    // and without a new wish.
    for (int tap = 0; tap < 300; ++tap) {
        const int p = world.random().range(0, 6);
        press(mode, p);
        frame();
        ASSERT_GE(matching(mode), 1) << "tap " << tap;
        for (int q = 0; q < 6; ++q) {
            ASSERT_TRUE(mode.m_arGoCurrent[q]) << q;
            // Every present: its base with the tappable part, and one part per category.
            EXPECT_EQ(3u, mode.m_arGoCurrent[q]->object().children().size());
            const auto& style = mode.m_arRandomObject[q].m_arIStyle;
            EXPECT_TRUE(style[0] < 4 && style[1] < 3 && style[2] < 2);
        }
    }
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ChristmasTest, WithTwoCategoriesTheThirdEntryStaysZero) {
    auto& mode = makeChristmas({2, 2});
    startThroughMenu(mode);
    for (int tap = 0; tap < 40; ++tap) {
        // Goes round the five default slots, tapping each one eight times.
        press(mode, tap % 5);
        frame();
        for (auto& makeUp : mode.m_arRandomObject)
            EXPECT_EQ(0, makeUp.m_arIStyle[2]);
    }
    // The unused entry is 0 in the wish as well, so it does not prevent a match.
    EXPECT_GE(matching(mode), 1);
}

TEST_F(ChristmasTest, TheWishStandsAtTheDisplayPointAndCannotBeTapped) {
    auto& mode = makeChristmas();
    startThroughMenu(mode);
    ASSERT_TRUE(mode.m_goCurrent);
    SceneObject& wish = mode.m_goCurrent->object();
    EXPECT_EQ(glm::vec3(0, 5, 0), wish.transform().position());
    EXPECT_EQ(3u, wish.children().size()); // the whole present, copied
    auto* collider = wish.getComponentInChildren<Collider>(true);
    ASSERT_TRUE(collider);
    EXPECT_FALSE(collider->enabled());
    // Switching off the copy's collider must leave those of the presents on the board alone.
    for (auto& root : mode.m_arGoCurrent)
        EXPECT_TRUE(root->object().getComponentInChildren<Collider>()->enabled());
}

TEST_F(ChristmasTest, PressesCountOnlyWhileTheGameRuns) {
    auto& mode = makeChristmas();
    // onCreate only sizes the arrays; the presents come with initGame.
    EXPECT_TRUE(mode.m_arGoCurrent[0] == nullptr); // nothing before the start
    startThroughMenu(mode);
    mode.addScore(10);
    mode.togglePause();
    const Ref<SpawnObject> present = mode.m_arGoCurrent[1];
    press(mode, 1);
    frame();
    EXPECT_EQ(10, mode.iScore());
    // A press during the pause must leave the present standing as well as the score.
    EXPECT_TRUE(present);
    mode.togglePause();
    press(mode, 1);
    frame();
    // Slot 1 may or may not match the wish, so the score is 11 or 7; either way it is no longer
    // 10.
    EXPECT_NE(10, mode.iScore());
}

TEST_F(ChristmasTest, SceneDataItCannotBuildFromIsNamed) {
    // Everything except the categories is left unset, so each check in onCreate has something to
    // report.
    auto& mode = makeGame<GameModeChristmas>(45.0f, GameKey::Christmas, [&](GameModeChristmas& m) {
        m.m_arRouletteCategories = {&makeCategory("A", 1), &makeCategory("B", 1), &makeCategory("C", 1),
                                    &makeCategory("D", 1)};
    });
    const std::vector<std::string> expected = {
        "Game: GameModeChristmas.m_arTransPositions: no slots",
        "Game: GameModeChristmas.m_arRouletteCategories: 4 categories, at most 3 are built",
        "Game: GameModeChristmas.m_goSpawnPrefab: not a template with a SpawnObject",
        "Game: GameModeChristmas.m_goChristmasObjectPrefab: not a template with a ChristmasObject",
        "Game: GameModeChristmas.m_transAnchorCurrent: no display point",
    };
    // Compares the whole list, so an additional message or a different order fails too.
    EXPECT_EQ(expected, errors);
    // Without slots generateAll has nothing to loop over and selectNew returns before it draws.
    startThroughMenu(mode); // and it still starts without a crash
    run(1.0);
}

} // namespace
} // namespace yb
