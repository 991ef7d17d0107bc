// The rules of Odd one out on categories and places built in code: one row of figures all alike
// but one, the thresholds that lock the odd figure's categories as the score rises, the strips
// that judge a tap, a new row after every tap, and the places kept on the strip centres.
#include "support/game_scene_test.h"

#include "minigames/oddout/oddout.h"
#include "minigames/oddout/register.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace yb {
namespace {

// Builds categories and places in code and reads figures back as lists of part names such as "A2",
// "B0", so that two figures can be compared as plain lists.
class OddOutTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerOddOutComponents();
    }

    // Category c is named "A", "B", ... and has members[c] members "A0", "A1", ...; the first
    // category's members are at scale `baseScale`. The places stand 3 units apart along x.
    GameModeOddOut& makeOddOut(const std::vector<int>& members, const std::vector<int>& thresholds, int places = 4,
                               float baseScale = 1.0f) {
        // Collected first and handed over together, because the game mode's creation step checks
        // and shuffles them.
        std::vector<Ref<RouletteCategory>> categories;
        for (std::size_t c = 0; c < members.size(); ++c) {
            const std::string name(1, static_cast<char>('A' + c));
            auto& holder = world.createObject("Category " + name, nullptr, false);
            auto& category = holder.addComponent<RouletteCategory>();
            for (int m = 0; m < members[c]; ++m) {
                auto tpl = std::make_shared<Template>();
                tpl->root = world.createPrototype(name + std::to_string(m));
                // Only the first category is scaled. A later part that shows this scale must
                // therefore have taken it from the figure's base.
                if (c == 0) tpl->root->transform().setLocalScale(glm::vec3(baseScale));
                category.m_arCategoryObjects.emplace_back(tpl);
            }
            // The members go in before this call, so the category comes to life with its full
            // list.
            world.bringToLife(holder);
            categories.emplace_back(&category);
        }
        std::vector<Ref<Transform>> positions;
        for (int p = 0; p < places; ++p) {
            auto& place = world.createObject(fmt::format("Place {}", p));
            // Four places span x 0 to 9, with their middle at 4.5, where the layout test puts its
            // camera.
            place.transform().setPosition({3.0f * static_cast<float>(p), 1.0f, 2.0f});
            positions.emplace_back(&place.transform());
        }
        // The fields are filled in the callback because onCreate sizes the per-place arrays from
        // them and reports what does not fit.
        return makeGame<GameModeOddOut>(45.0f, GameKey::OddOut, [&](GameModeOddOut& mode) {
            mode.m_arRouletteCategories = categories;
            mode.m_arIThreshold = thresholds;
            mode.m_arTransPositions = positions;
        });
    }
    // As the menu's start button does: the start panel goes away, the row is drawn.
    void start(GameModeOddOut& mode) {
        if (SceneObject* panel = world.find("Ingame Menu/Panel Start")) panel->setActive(false);
        mode.buttonStartGame();
    }
    // The members of the figure standing at a place, in category order.
    static std::vector<std::string> figure(const GameModeOddOut& mode, int place) {
        // Stays empty when no holder stands at the place, which the tests use to check that there
        // is no row.
        std::vector<std::string> parts;
        if (SceneObject* holder = mode.m_arGoCurrent[static_cast<std::size_t>(place)].get())
            for (auto& part : holder->children())
                parts.push_back(part->name());
        return parts;
    }
    // Place 0 shows the common figure unless it is the odd one, in which case place 1 does. This
    // needs at least two places.
    static std::vector<std::string> common(const GameModeOddOut& mode) { return figure(mode, mode.m_iOdd == 0 ? 1 : 0); }
    // The pixel in the middle of a strip, halfway up the screen.
    glm::vec2 stripCentre(int place, int places = 4) {
        // Only x decides which place is judged; the height just has to be on the screen.
        const auto& input = world.service<Input>();
        return {(static_cast<float>(place) + 0.5f) * static_cast<float>(input.screenWidth()) / static_cast<float>(places),
                static_cast<float>(input.screenHeight()) / 2.0f};
    }
};

TEST_F(OddOutTest, ARowIsOneHolderPerPlaceWithAPartPerCategoryAllAlikeButTheOddOne) {
    // With thresholds of 0 and a score of 0 nothing is locked, since a lock needs a score above
    // the threshold, so every row must contain a difference.
    auto& mode = makeOddOut({3, 4, 2}, {0, 0, 0}, 4, 2.0f);
    // A second without a start shows that time alone draws no row.
    run(1.0);
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(figure(mode, p).empty()) << "nothing stands before the start";
    start(mode);
    // The odd place and the members are random, so one row would prove little.
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(fmt::format("row {}", row));
        for (int p = 0; p < 4; ++p) {
            SceneObject* holder = mode.m_arGoCurrent[static_cast<std::size_t>(p)].get();
            ASSERT_NE(nullptr, holder);
            EXPECT_EQ(fmt::format("{}", p), holder->name());
            EXPECT_EQ(mode.m_arTransPositions[static_cast<std::size_t>(p)]->position(), holder->transform().position());
            const auto parts = figure(mode, p);
            ASSERT_EQ(3u, parts.size());
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_EQ(static_cast<char>('A' + c), parts[c][0]) << "category order";
            if (p != mode.m_iOdd) EXPECT_EQ(common(mode), parts);
            else EXPECT_NE(common(mode), parts);
            // The first part sizes the figure; the holder grows it into place.
            for (auto& part : holder->children())
                EXPECT_EQ(glm::vec3(2.0f), part->transform().localScale()) << part->name();
            // Read in the same frame the row is drawn, before the tween has moved on from its
            // starting scale.
            EXPECT_EQ(glm::vec3(0.75f), holder->transform().localScale());
            EXPECT_EQ(&holder->children().front()->transform(), mode.m_arTransBase[static_cast<std::size_t>(p)].get());
        }
        // Redrawn directly instead of by a tap, which would change the score and with it the
        // locks.
        mode.clearTemplate();
        mode.generateTemplate();
    }
    // Longer than the default m_fPopTime of 0.2 seconds, so the holder has reached scale 1 and the
    // parts' total scale is their own 2 again.
    run(0.25);
    for (auto& part : mode.m_arGoCurrent[0]->children())
        EXPECT_EQ(glm::vec3(2.0f), part->transform().lossyScale()) << "grown into place";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Over many rows, per category of the odd figure: 'L' always the common member, 'D' always
// another one, '?' both.
TEST_F(OddOutTest, ThresholdsLockTheOddFiguresCategoriesAsTheScoreRises) {
    struct Case {
        const char* name;
        std::vector<int> members, thresholds;
        int score;
        const char* odd;
    };
    // Traced for score 10 with thresholds 4, 10 and 20: 10 is above 4, so the first category is
    // locked; it is not above 10, so the second is open and has to differ; the third may match or
    // differ. That reads "LD?".
    const Case cases[] = {
        {"score 0: the first category differs, the later ones at random", {3, 3, 3}, {0, 0, 0}, 0, "D??"},
        {"above the first threshold", {3, 3, 3}, {4, 10, 20}, 5, "LD?"},
        {"at a threshold: not yet locked", {3, 3, 3}, {4, 10, 20}, 10, "LD?"},
        {"above the second", {3, 3, 3}, {4, 10, 20}, 11, "LLD"},
        {"above every threshold: the odd figure looks like the others", {3, 3, 3}, {4, 10, 20}, 21, "LLL"},
        {"a locked category before the first unlocked one", {3, 3, 3}, {20, 2, 20}, 5, "DL?"},
        {"a single member cannot make the difference", {1, 3, 3}, {0, 0, 0}, 0, "LD?"},
        {"two members: the other one", {2, 2}, {0, 0}, 0, "D?"},
        {"a category without a threshold is never locked", {3, 3, 3}, {4}, 50, "LD?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        auto& mode = makeOddOut(c.members, c.thresholds);
        start(mode);
        // The start has already drawn a row at score 0; the loop clears it before anything is
        // compared, so only rows drawn at this score count.
        mode.addScore(c.score);
        std::string seen(c.members.size(), ' ');
        // Enough rows for a category that can go both ways to show both: with three members, a
        // free draw hits the common one about once in three.
        for (int row = 0; row < 200; ++row) {
            mode.clearTemplate();
            mode.generateTemplate();
            const auto odd = figure(mode, mode.m_iOdd);
            const auto same = common(mode);
            // Parts are matched by index, which works because every category in these cases has
            // members and so adds one part to each figure.
            for (std::size_t i = 0; i < seen.size(); ++i) {
                const char now = odd[i] == same[i] ? 'L' : 'D';
                // A blank takes the first result and an equal result keeps it. L followed by D
                // turns into '?', which equals neither letter and so stays for good.
                seen[i] = seen[i] == ' ' || seen[i] == now ? now : '?';
            }
        }
        EXPECT_EQ(c.odd, seen);
    }
}

TEST_F(OddOutTest, TheScreenIsCutIntoOneStripPerPlace) {
    struct Case {
        int width, places;
        float x;
        int place;
    };
    // The values sit on both sides of the borders. With 720 pixels and 4 strips a strip is 180
    // wide, so 179 is place 0 and 180 is place 1; with 3 strips 480 is exactly the start of place
    // 2. The right edge and a negative x fall to the nearest strip.
    for (const Case c : {Case{1280, 4, 0, 0}, Case{1280, 4, 319.9f, 0}, Case{1280, 4, 320, 1}, Case{1280, 4, 1279, 3},
                         Case{1280, 4, 1280, 3}, Case{720, 4, 179, 0}, Case{720, 4, 180, 1}, Case{720, 3, 480, 2},
                         Case{720, 3, -5, 0}}) {
        SCOPED_TRACE(fmt::format("x {} of {} in {} strips", c.x, c.width, c.places));
        clearScene();
        setScreen(c.width, 600);
        // The game is not started, as iPlaceAt needs only the width and the number of places.
        auto& mode = makeOddOut({2}, {0}, c.places);
        EXPECT_EQ(c.place, mode.iPlaceAt(c.x));
    }
}

TEST_F(OddOutTest, ARightTapScoresAWrongOneCostsMoreAndEitherWayANewRowStandsAtOnce) {
    struct Case {
        const char* name;
        bool right;
        int startScore, score;
    };
    // A wrong tap at 2 would make -1, and the expected 0 shows that the score stops there. At 30
    // both thresholds of 20 are passed, so the odd figure looks like the rest, yet its place still
    // scores.
    for (const Case c : {Case{"right", true, 0, 1}, Case{"wrong", false, 5, 2}, Case{"wrong at 2", false, 2, 0},
                         Case{"right with an identical odd figure", true, 30, 31}}) {
        SCOPED_TRACE(c.name);
        clearScene();
        auto& mode = makeOddOut({3, 3}, {20, 20});
        start(mode);
        mode.addScore(c.startScore);
        mode.clearTemplate(); // a row drawn at the start score
        mode.generateTemplate();
        // Copies the references, not the objects, so they turn false once the old holders are
        // destroyed.
        const std::vector<Ref<SceneObject>> before = mode.m_arGoCurrent;
        // The remainder wraps place 3 round to 0, so the wrong tap stays on the row and misses the
        // odd place.
        const int place = c.right ? mode.m_iOdd : (mode.m_iOdd + 1) % 4;
        tap(stripCentre(place));
        EXPECT_EQ(c.score, mode.iScore());
        for (int p = 0; p < 4; ++p) {
            EXPECT_FALSE(before[static_cast<std::size_t>(p)]) << "the old row is gone";
            EXPECT_EQ(2u, figure(mode, p).size()) << "a new row stands";
        }
    }
}

TEST_F(OddOutTest, PressesThatAreNotTapsOnTheRowChangeNothing) {
    auto& mode = makeOddOut({3, 3}, {20, 20});
    // Without a started round the press must not draw a row either.
    tap(stripCentre(0));
    EXPECT_TRUE(figure(mode, 0).empty()) << "before the start";
    start(mode);
    const auto row = mode.m_arGoCurrent;
    // Each later press aims at the odd place, so one that got through would raise the score to 1
    // and replace the holders. Comparing the holders also catches a redraw that leaves the score
    // alone.
    const auto same = [&] { return row == mode.m_arGoCurrent && mode.iScore() == 0; };

    mode.togglePause();
    tap(stripCentre(mode.m_iOdd));
    EXPECT_TRUE(same()) << "while paused";
    // Resumed here, or the pause would also block the presses below and hide what they are meant
    // to check.
    mode.togglePause();

    const ScreenButton cover = coverWithButton();
    tap(stripCentre(mode.m_iOdd));
    // The click count proves that the press really landed on the button, so the unchanged row is
    // not just a missed press.
    EXPECT_EQ(1, *cover.clicks);
    EXPECT_TRUE(same()) << "a press the UI holds";
    // Removed so that the last press is stopped by the end of the round and not by the button.
    world.destroy(*cover.root);

    // Less time than a frame takes, so the round ends in the update that also sees the press.
    mode.setFTimeRemaining(0.001f);
    tap(stripCentre(mode.m_iOdd));
    EXPECT_EQ(GameState::Finished, mode.eGameMode());
    EXPECT_TRUE(same()) << "in the frame the time runs out";
}

TEST_F(OddOutTest, EachPlaceAndItsFigureStayInTheMiddleOfItsStrip) {
    // An upright and a wide screen give strips of 180 and 320 pixels, so the places cannot fit
    // both without being moved.
    for (const glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(fmt::format("{} x {}", screen.x, screen.y));
        clearScene();
        setScreen(screen.x, screen.y);
        Camera& cam = makeCamera({4.5f, 0.0f, -10.0f}, 6.0f);
        auto& mode = makeOddOut({2}, {0});
        auto& layout = world.createObject("Layout").addComponent<OddOutLayout>();
        layout.m_cam = &cam;
        layout.m_gameMode = &mode;
        start(mode);
        // The references were set after the component was added; this frame gives the layout a
        // pass with both in place and a row standing.
        frame();
        for (int p = 0; p < 4; ++p) {
            const auto& place = *mode.m_arTransPositions[static_cast<std::size_t>(p)];
            const glm::vec3 pixel = cam.worldToScreenPoint(place.position());
            EXPECT_NEAR(stripCentre(p).x, pixel.x, 0.01f);
            EXPECT_NEAR(1.0f, place.position().y, 1e-4f) << "only across the screen";
            EXPECT_NEAR(2.0f, place.position().z, 1e-4f);
            // Compared exactly, because the holder starts at the place's position and then gets
            // the same shift.
            EXPECT_EQ(place.position(), mode.m_arGoCurrent[static_cast<std::size_t>(p)]->transform().position());
            // Ties the layout to the judging: a tap on the visible figure has to count for its own
            // place.
            EXPECT_EQ(p, mode.iPlaceAt(pixel.x));
        }
    }
}

TEST_F(OddOutTest, BadSceneValuesAreErrorLinesAndTheGameStillRuns) {
    struct Case {
        const char* name;
        std::vector<int> members, thresholds;
        int places;
        const char* error;
    };
    // Each case breaks one value and names the exact line expected for it. The single threshold
    // for two categories leaves the second one without a lock.
    for (const Case& c : {Case{"no places", {3}, {0}, 0, "Game: GameModeOddOut.m_arTransPositions: no places"},
                          Case{"no categories", {}, {}, 4, "Game: GameModeOddOut.m_arRouletteCategories: no categories"},
                          Case{"a category without members", {3, 0}, {0, 0}, 4,
                               "Category B: RouletteCategory.m_arCategoryObjects: no members"},
                          Case{"thresholds that do not fit", {3, 3}, {0}, 4,
                               "Game: GameModeOddOut.m_arIThreshold: 1 entries for 2 categories"}}) {
        SCOPED_TRACE(c.name);
        clearScene();
        // Otherwise a line logged by an earlier case could satisfy this one.
        errors.clear();
        auto& mode = makeOddOut(c.members, c.thresholds, c.places);
        // Searched for among all lines, since other errors may be logged beside it.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << ::testing::PrintToString(errors);
        start(mode);
        // The taps use the centres of four strips in every case; with no places judge returns
        // before it touches a row.
        tap(stripCentre(0));
        tap(stripCentre(3));
        run(0.5);
        EXPECT_EQ(GameState::Running, mode.eGameMode());
    }
}

} // namespace
} // namespace yb
