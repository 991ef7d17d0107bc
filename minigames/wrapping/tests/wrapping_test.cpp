// The rules of Wrapping on a small floor built in code: which side ends facing down after each
// roll, how the roll moves, what a swipe is, the roll area, swipes made during a roll, the score
// of wrapping and wasting, and the layouts that follow a complete present or a failed one.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/wrapping/register.h"
#include "minigames/wrapping/wrapping.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>

namespace yb {
namespace {

constexpr int kPresentLayer = 8;
constexpr int kPaperLayer = 9;
constexpr int kAreaLayer = 10;

// Far more than 5 % of the 1280-pixel-wide screen.
constexpr glm::vec2 kUp{0, 200}, kDown{0, -200}, kRight{200, 0}, kLeft{-200, 0};

// The six sides by the local direction they face.
const std::map<std::string, glm::vec3> kSides = {
    {"Top", {0, 0.5f, 0}},    {"Bottom", {0, -0.5f, 0}}, {"North", {0, 0, 0.5f}},
    {"South", {0, 0, -0.5f}}, {"East", {0.5f, 0, 0}},    {"West", {-0.5f, 0, 0}},
};

// A floor of 5 x 5 cells (x and z from -2 to 2), the present on the middle one, and layouts of
// paper pieces given by their cells.
class WrappingTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerWrappingComponents();
    }

    struct Game {
        GameModeWrapping* mode = nullptr;
        Wrappable* present = nullptr;
        std::vector<WrapLayout*> layouts;
    };

    Game makeWrapping(const std::vector<std::vector<glm::ivec2>>& layouts,
                      glm::vec3 euler = glm::vec3(0.0f)) {
        Game g;
        auto& area = world.createObject("Roll Area");
        area.setLayer(kAreaLayer);
        auto& box = area.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({4.8f, 1.0f, 4.8f}); // the edges of the cells -2..2, not their outer rims

        auto& cube = world.createObject("Present", nullptr, false);
        cube.setLayer(kPresentLayer);
        cube.transform().setPosition({0, 0.5f, 0});
        cube.transform().setEulerAngles(euler);
        auto& present = cube.addComponent<Wrappable>();
        for (const auto& [name, at] : kSides) {
            auto& side = world.createObject(name, &cube.transform(), false);
            side.transform().setLocalPosition(at);
            present.m_arTransSides.emplace_back(&side.transform());
        }
        auto& body = world.createObject("Body", &cube.transform(), false);
        auto& swirl = world.createObject("Swirl", &cube.transform(), false);
        auto& particles = swirl.addComponent<ParticleSystem>();
        particles.playOnAwake = false;
        particles.looping = false;
        particles.duration = 1.0f;
        present.m_goVis = &body;
        present.m_particleSystemSwirl = &particles;
        present.m_boxColRollArea = &box;
        present.m_layerMaskWrap = 1 << kPaperLayer;
        present.m_iScore = 5;
        g.present = &present;

        std::vector<SceneObject*> roots;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            auto& layout = world.createObject(fmt::format("Layout {}", i + 1), nullptr, false);
            layout.setActive(i == 0);
            for (const glm::ivec2 cell : layouts[i]) {
                auto& piece = world.createObject(fmt::format("Paper {} {}", cell.x, cell.y),
                                                 &layout.transform(), false);
                piece.setLayer(kPaperLayer);
                piece.transform().setPosition(
                    {static_cast<float>(cell.x), 0.01f, static_cast<float>(cell.y)});
                piece.addComponent<BoxCollider>().setSize({0.9f, 0.02f, 0.9f});
            }
            g.layouts.push_back(&layout.addComponent<WrapLayout>());
            roots.push_back(&layout);
        }
        g.mode = &makeGame<GameModeWrapping>(45.0f, GameKey::Wrapping, [&](GameModeWrapping& m) {
            for (auto* layout : g.layouts)
                m.m_arDifficulties.emplace_back(layout);
            m.m_arResetable.emplace_back(&present);
        });
        present.m_gameModeWrapping = g.mode;
        for (auto* layout : g.layouts)
            layout->m_gameMode = g.mode;
        world.bringToLife(cube);
        for (auto* root : roots)
            world.bringToLife(*root);
        startThroughMenu(*g.mode);
        return g;
    }

    void swipe(glm::vec2 by) { gesture(line({640, 360}, glm::vec2(640, 360) + by, 3)); }
    // A swipe and the whole roll it starts.
    void roll(glm::vec2 by) {
        swipe(by);
        run(0.6);
    }
    static std::string bottomName(const Wrappable& present) {
        return present.transBottomSide().object().name();
    }
    static glm::vec3 cell(const Wrappable& present) {
        return present.trans()->position() - glm::vec3(0, 0.5f, 0);
    }
    static Transform& side(const Wrappable& present, const std::string& name) {
        return *present.trans()->find(name);
    }
};

MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

// Which side lands is where cube games go wrong: the side that faced the way of the roll ends
// facing down, from any orientation. The starting orientations are Euler angles; the expected
// sides were worked out by hand from where each local side faces.
TEST_F(WrappingTest, TheSideFacingTheWayOfTheRollEndsFacingDown) {
    struct Case {
        glm::vec3 euler;
        const char* up;
        const char* down;
        const char* right;
        const char* left;
    };
    const Case cases[] = {
        {{0, 0, 0}, "North", "South", "East", "West"},   {{90, 0, 0}, "Top", "Bottom", "East", "West"},
        {{0, 0, 90}, "North", "South", "Bottom", "Top"}, {{0, 90, 0}, "West", "East", "North", "South"},
        {{90, 90, 0}, "West", "East", "Top", "Bottom"},  {{180, 0, 0}, "South", "North", "East", "West"},
    };
    for (const Case& c : cases) {
        const std::pair<glm::vec2, const char*> rolls[] = {
            {kUp, c.up}, {kDown, c.down}, {kRight, c.right}, {kLeft, c.left}};
        for (const auto& [by, expected] : rolls) {
            SCOPED_TRACE(fmt::format("from ({}, {}, {}) swiped ({}, {})", c.euler.x, c.euler.y, c.euler.z,
                                     by.x, by.y));
            auto g = makeWrapping({{{2, 2}}}, c.euler);
            const glm::vec3 v3Way = glm::normalize(glm::vec3(by.x, 0, by.y));
            roll(by);
            EXPECT_EQ(expected, bottomName(*g.present));
            EXPECT_THAT(cell(*g.present), Near(v3Way));
            // Every side rests on a face of the cube's cell, none in between.
            for (const auto& [name, at] : kSides) {
                const glm::vec3 offset = side(*g.present, name).position() - g.present->trans()->position();
                EXPECT_NEAR(0.5f, glm::length(offset), 1e-4f) << name;
                EXPECT_NEAR(0.5f, std::max({std::fabs(offset.x), std::fabs(offset.y), std::fabs(offset.z)}),
                            1e-4f)
                    << name;
            }
            clearScene();
        }
    }
}

// The roll turns over the bottom edge: the centre keeps its distance from that edge all the way,
// never dips below resting height, and the last frame shown is the orientation the rules read.
TEST_F(WrappingTest, TheRollTurnsAboutTheEdgeAndEndsOnTheOrientationItReports) {
    auto g = makeWrapping({{{2, 2}}});
    const glm::vec3 v3Edge(0.5f, 0, 0);
    swipe(kRight);
    std::vector<glm::quat> shown;
    while (g.present->m_bRotating && shown.size() < 120) {
        const glm::vec3 c = g.present->trans()->position();
        EXPECT_NEAR(std::sqrt(0.5f), glm::length(c - v3Edge), 1e-4f);
        EXPECT_GE(c.y, 0.5f - 1e-4f);
        shown.push_back(g.present->trans()->rotation());
        frame();
    }
    ASSERT_GE(shown.size(), 2u);
    const glm::quat rest = g.present->trans()->rotation();
    EXPECT_NEAR(1.0f, std::fabs(glm::dot(shown.back(), rest)), 1e-6f);
    EXPECT_NEAR(1.0f, std::fabs(glm::dot(angleAxis(-90.0f, {0, 0, 1}), rest)), 1e-6f);
    EXPECT_EQ("East", bottomName(*g.present));
}

// 5 % of 1280 is 64 pixels; the dominant axis picks the way and a diagonal goes sideways. Rolls
// whose edge is outside the roll area (cells -2..2) do nothing, also when swiped during a roll.
TEST_F(WrappingTest, ASwipeRollsAlongItsDominantAxisWithinTheRollArea) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> swipes; // each waits for the last roll to end
        glm::vec3 cell;
    };
    const Case cases[] = {
        {"64 pixels is no swipe", {{64, -64}}, {0, 0, 0}},
        {"66 pixels is", {{-66, 10}}, {-1, 0, 0}},
        {"the vertical wins", {{-70, 90}}, {0, 0, 1}},
        {"an exact diagonal goes sideways", {{120, -120}}, {1, 0, 0}},
        {"up to the edge and no further", {kUp, kUp, kUp}, {0, 0, 2}},
        {"down to the edge and no further", {kDown, kDown, kDown}, {0, 0, -2}},
        {"left and back", {kLeft, kLeft, kLeft, kRight}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = makeWrapping({{{2, 2}}});
        for (const glm::vec2 by : c.swipes)
            roll(by);
        EXPECT_THAT(cell(*g.present), Near(c.cell));
        clearScene();
    }
}

// A roll takes 0.5 s; a swipe during it waits up to 0.3 s for the present to come to rest.
TEST_F(WrappingTest, ASwipeDuringARollIsCarriedOutOnlyIfTheRollEndsSoon) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> before; // rolls made first
        glm::vec2 first, second;
        double after; // seconds from the first swipe's end to the second swipe's start
        glm::vec3 cell;
    };
    const Case cases[] = {
        {"0.42 s before the end: dropped", {}, kUp, kRight, 0.0, {0, 0, 1}},
        {"0.17 s before the end: carried out", {}, kUp, kRight, 0.25, {1, 0, 1}},
        {"past the edge of the roll area: not even cached", {kRight, kRight}, kUp, kRight, 0.25, {2, 0, 1}},
        {"cached from mid-roll, but the rest leads off the area", {kRight}, kRight, kRight, 0.25, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = makeWrapping({{{-2, -2}}});
        for (const glm::vec2 by : c.before)
            roll(by);
        swipe(c.first);
        run(c.after);
        swipe(c.second);
        run(1.2);
        EXPECT_THAT(cell(*g.present), Near(c.cell));
        EXPECT_FALSE(g.present->m_bRotating);
        clearScene();
    }
}

// Paper under the present sticks to the side facing down: +1 for an unwrapped side; on a side
// that has paper already the piece is wasted and costs 1, never below 0. Empty cells use nothing.
// The layout's last piece used without six sides puts layout and present back as they started.
TEST_F(WrappingTest, PaperScoresOnAnUnwrappedSideAndIsWastedOnAWrappedOne) {
    struct Case {
        const char* name;
        std::vector<glm::ivec2> pieces;
        bool northWrapped; // the side an up roll lands on has paper already
        int scoreBefore;
        int score, sides, used;
        bool reset; // the present is back on the start cell
    };
    const Case cases[] = {
        {"an unwrapped side scores", {{0, 1}, {2, 2}}, false, 0, 1, 1, 1, false},
        {"a wrapped side wastes the piece and costs a point", {{0, 1}, {2, 2}}, true, 3, 2, 1, 1, false},
        {"the cost leaves no score below 0", {{0, 1}, {2, 2}}, true, 0, 0, 1, 1, false},
        {"a cell without paper uses nothing", {{2, 2}}, false, 0, 0, 0, 0, false},
        {"the last piece on a fresh side: scored, then all reset", {{0, 1}}, false, 0, 1, 0, 0, true},
        {"the last piece wasted: all reset", {{0, 1}}, true, 2, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = makeWrapping({c.pieces});
        Transform& north = side(*g.present, "North");
        if (c.northWrapped) {
            world.createObject("Old Paper", &north);
            g.present->m_iSidesWrapped = 1;
        }
        g.mode->addScore(c.scoreBefore);
        Transform& piece = g.layouts[0]->trans()->child(0);
        roll(kUp);
        EXPECT_EQ(c.score, g.mode->iScore());
        EXPECT_EQ(c.sides, g.present->m_iSidesWrapped);
        EXPECT_EQ(c.used, g.present->m_iWrapsUsed);
        EXPECT_THAT(cell(*g.present), Near(c.reset ? glm::vec3(0, 0, 0) : glm::vec3(0, 0, 1)));
        const bool onFloor = piece.parent() == g.layouts[0]->trans();
        if (c.reset || c.pieces.front() != glm::ivec2(0, 1)) {
            // Back where it lay, on its own layer, in play.
            EXPECT_TRUE(onFloor);
            EXPECT_TRUE(piece.object().activeSelf());
            EXPECT_EQ(kPaperLayer, piece.object().layer());
            EXPECT_THAT(piece.position(), Near(glm::vec3(c.pieces.front().x, 0.01f, c.pieces.front().y)));
        } else if (c.northWrapped) {
            EXPECT_FALSE(piece.object().activeSelf());
        } else {
            EXPECT_EQ(&north, piece.parent());
            EXPECT_EQ(kPresentLayer, piece.object().layer());
        }
        clearScene();
    }
}

// Up, right, down, down, down, right lands each of the six sides once on a piece. The sixth
// scores +1 and swirls the present away; after the swirl comes the bonus and the next layout,
// and the present is back on its start cell with no paper. After the last layout it comes again.
TEST_F(WrappingTest, SixWrappedSidesGiveTheBonusAndTheNextLayout) {
    const std::vector<glm::ivec2> route = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {1, -2}, {2, -2}};
    const glm::vec2 swipes[] = {kUp, kRight, kDown, kDown, kDown, kRight};
    auto g = makeWrapping({route, {{-1, 0}, {-2, 0}}});
    EXPECT_EQ(6, g.mode->m_iWraps);
    for (const glm::vec2 by : swipes)
        roll(by);
    EXPECT_EQ(6, g.mode->iScore());
    EXPECT_TRUE(g.present->m_bRotating); // busy while it swirls
    EXPECT_FALSE(g.present->m_goVis->activeSelf());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Play Particle"), lines.end());
    roll(kLeft); // no roll while it swirls
    run(0.5);
    EXPECT_EQ(11, g.mode->iScore());
    EXPECT_EQ(1, g.mode->iDifficulty());
    EXPECT_FALSE(g.layouts[0]->object().activeSelf());
    EXPECT_TRUE(g.layouts[1]->object().activeSelf());
    EXPECT_EQ(2, g.mode->m_iWraps);
    EXPECT_THAT(cell(*g.present), Near(glm::vec3(0, 0, 0)));
    EXPECT_TRUE(g.present->m_goVis->activeSelf());
    EXPECT_EQ(0, g.present->m_iSidesWrapped);
    for (const auto& [name, at] : kSides)
        EXPECT_EQ(0u, side(*g.present, name).childCount()) << name;
    roll(kLeft);
    EXPECT_EQ(12, g.mode->iScore());

    // The last layout complete: it comes again, every piece back on the floor.
    g.present->m_iSidesWrapped = 5;
    roll(kLeft);
    run(1.1);
    EXPECT_EQ(18, g.mode->iScore());
    EXPECT_EQ(1, g.mode->iDifficulty());
    EXPECT_TRUE(g.layouts[1]->object().activeSelf());
    EXPECT_EQ(2u, g.layouts[1]->trans()->childCount());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The floor marks show, for each way, whether the side a roll that way lands is wrapped: after
// up (North wrapped, facing down) and down again, North faces up the board.
TEST_F(WrappingTest, TheHintMarksTheWayThatWouldLandAWrappedSide) {
    auto g = makeWrapping({{{0, 1}, {2, 2}}});
    auto& hint = world.createObject("Hint").addComponent<WrapHint>();
    hint.m_wrappable = g.present;
    for (const char* way : {"Up", "Down", "Right", "Left"}) {
        hint.m_arGoWrapped.emplace_back(
            &world.createObject(fmt::format("{} Wrapped", way), &hint.transform()));
        hint.m_arGoOpen.emplace_back(&world.createObject(fmt::format("{} Open", way), &hint.transform()));
    }
    roll(kUp);
    swipe(kDown);
    frame();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(hint.m_arGoWrapped[i]->activeSelf() || hint.m_arGoOpen[i]->activeSelf());
    run(0.6);
    EXPECT_THAT(hint.transform().position(), Near(glm::vec3(0, 0, 0)));
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i == 0, hint.m_arGoWrapped[i]->activeSelf());
        EXPECT_EQ(i != 0, hint.m_arGoOpen[i]->activeSelf());
    }
}

// The inverse present: resting on an empty cell its downward side drops its paper there; onto
// paper, or with nothing to drop, it rolls back over the same edge.
TEST_F(WrappingTest, TheUnwrappingPresentDropsPaperOnEmptyCellsAndRollsBackElsewhere) {
    auto& floor = world.createObject("Floor");
    auto& piece = world.createObject("Paper", &floor.transform());
    piece.setLayer(kPaperLayer);
    piece.transform().setPosition({1, 0.01f, 1});
    piece.addComponent<BoxCollider>().setSize({0.9f, 0.02f, 0.9f});
    auto& cube = world.createObject("Unwrapper", nullptr, false);
    cube.transform().setPosition({0, 0.5f, 0});
    auto& un = cube.addComponent<UnWrappable>();
    for (const auto& [name, at] : kSides) {
        auto& s = world.createObject(name, &cube.transform(), false);
        s.transform().setLocalPosition(at);
        un.m_arTransSides.emplace_back(&s.transform());
    }
    auto& sheet = world.createObject("Sheet", cube.transform().find("North"), false);
    auto& sheet2 = world.createObject("Sheet 2", cube.transform().find("East"), false);
    un.m_layerMaskWrap = 1 << kPaperLayer;
    un.m_iLayerWrap = kPaperLayer;
    un.m_transLayout = &floor.transform();
    world.bringToLife(cube);
    world.setTimeScale(1.0f);

    struct Step {
        const char* name;
        glm::vec2 by;
        glm::vec3 at;
    };
    const Step steps[] = {
        {"North with its sheet onto an empty cell: dropped", kUp, {0, 0.5f, 1}},
        {"East with its sheet onto paper: back", kRight, {0, 0.5f, 1}},
        {"the bare Bottom onto an empty cell: back", kDown, {0, 0.5f, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        swipe(step.by);
        run(1.2);
        EXPECT_THAT(cube.transform().position(), Near(step.at));
        EXPECT_EQ("North", un.transBottomSide().object().name());
        EXPECT_FALSE(un.m_bRotating);
    }
    EXPECT_EQ(&floor.transform(), sheet.transform().parent());
    EXPECT_EQ(kPaperLayer, sheet.layer());
    EXPECT_EQ(cube.transform().find("East"), sheet2.transform().parent());
}

TEST_F(WrappingTest, APresentMissingItsSceneValuesSaysSoAndDoesNotRoll) {
    auto& cube = world.createObject("Present", nullptr, false);
    cube.transform().setPosition({0, 0.5f, 0});
    cube.addComponent<Wrappable>();
    world.bringToLife(cube);
    world.setTimeScale(1.0f);
    roll(kUp);
    EXPECT_THAT(cube.transform().position(), Near(glm::vec3(0, 0.5f, 0)));
    const auto said = [this](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("Present: Wrappable: m_arTransSides holds 0 sides, not 6"));
    EXPECT_TRUE(said("Present: Wrappable: m_gameModeWrapping is not set"));
    EXPECT_TRUE(said("Present: Wrappable: m_boxColRollArea is not set"));
}

// The real scene: it loads without an error line, starts on its first layout alone, lays every
// piece on a cell of the roll area where the present's look finds it, and keeps the present
// itself out of that look.
TEST_F(WrappingTest, TheSceneStartsOnItsFirstLayoutWithEveryPieceWhereThePresentCanReachIt) {
    auto* mode = loadGameScene<GameModeWrapping>("game_wrapping");
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(nullptr, mode);
    ASSERT_GE(mode->m_arDifficulties.size(), 8u);
    auto* present = dynamic_cast<Wrappable*>(mode->m_arResetable.at(0).get());
    ASSERT_NE(nullptr, present);
    EXPECT_EQ(0, present->m_layerMaskWrap & (1 << present->object().layer()));
    EXPECT_EQ(mode->m_arDifficulties[0]->object().children().size(),
              static_cast<std::size_t>(mode->m_iWraps));
    const Bounds area = present->m_boxColRollArea->bounds();
    for (std::size_t i = 0; i < mode->m_arDifficulties.size(); ++i) {
        const SceneObject& layout = mode->m_arDifficulties[i]->object();
        EXPECT_EQ(i == 0, layout.activeSelf()) << layout.name();
        EXPECT_GE(layout.children().size(), 6u) << layout.name();
        for (const auto& piece : layout.children()) {
            const glm::vec3 at = piece->transform().position();
            EXPECT_NE(0, present->m_layerMaskWrap & (1 << piece->layer()))
                << layout.name() << "/" << piece->name();
            EXPECT_TRUE(area.contains({at.x - 0.5f, 0, at.z}) || area.contains({at.x + 0.5f, 0, at.z}))
                << layout.name() << "/" << piece->name();
            EXPECT_NEAR(at.x, std::round(at.x), 1e-4f);
            EXPECT_NEAR(at.z, std::round(at.z), 1e-4f);
        }
    }
}

} // namespace
} // namespace yb
