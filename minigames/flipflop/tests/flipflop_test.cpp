// The rules of Flip-flop on grids of a small cookie built in code, tapped through a camera above
// them: the two grids, the first pattern, what a turn scores, the bonus and the new pattern when
// everything agrees, the taps that do nothing, the two arrangements and bad scene values.
#include "support/game_scene_test.h"

#include "engine/physics/collider.h"
#include "minigames/flipflop/flipflop.h"
#include "minigames/flipflop/register.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace yb {
namespace {

class FlipFlopTest : public test::GameSceneTest {
protected:
    // Runs once for the whole suite, so the component types are added a single time, however many
    // tests and rebuilt scenes follow.
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerFlipFlopComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        build();
    }
    // A fresh scene for the next case of a table; `configure` changes scene values as a broken
    // scene file would.
    void rebuild(const std::function<void(GameModeFlipFlop&)>& configure = {}) {
        // The old scene goes first, then its error lines, and only then is the new scene built:
        // errors logged while the new scene is created must survive for the case to check. From
        // here until build() returns, cam and mode still point into the scene that was cleared.
        clearScene();
        errors.clear();
        build(configure);
    }
    // A camera straight above the table; the template grid ends at x -1, the player's begins at 1.
    void build(const std::function<void(GameModeFlipFlop&)>& configure = {}) {
        auto& look = world.createObject("Main Camera");
        // z 1.5 is the middle of rows 0 to 3, and a half height of 4 shows z -2.5 to 5.5, so every
        // row can be tapped.
        look.transform().setPosition({0.0f, 10.0f, 1.5f});
        look.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        auto& camera = look.addComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 4.0f;
        camera.main = true; // over the in-game menu's camera
        cam = &camera;
        installScreenRays(world); // presses reach colliders through the main camera
        auto& left = world.createObject("Left");
        left.transform().setPosition({-1.0f, 0.0f, 0.0f});
        auto& right = world.createObject("Right");
        right.transform().setPosition({1.0f, 0.0f, 0.0f});
        // `configure` comes after the working values, so a case can blank or replace any of them.
        mode = &makeGame<GameModeFlipFlop>(45.0f, GameKey::FlipFlop, [&](GameModeFlipFlop& m) {
            m.m_flipFlopPrefab = makeCookie();
            m.m_transLeft = &left.transform();
            m.m_transRight = &right.transform();
            if (configure) configure(m);
        });
    }
    // A cookie whose turn and hop run on its root; up at rest.
    Res<Template> makeCookie() {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Cookie");
        auto& cookie = tpl->root->addComponent<FlipFlopCookie>();
        tpl->root->addComponent<BoxCollider>().setSize({0.9f, 0.2f, 0.9f});
        auto& turn = tpl->root->addComponent<TweenRotation>();
        auto& hop = tpl->root->addComponent<TweenPosition>();
        // Shorter than the 0.5 s that the tests run, so turns are over when a pose is checked.
        turn.m_fDuration = hop.m_fDuration = 0.3f;
        // Only the height matters here: each clone gets the x and z of its own cell when it is
        // created.
        hop.to = {0.0f, 0.5f, 0.0f};
        turn.setEnabled(false); // still until the first turn
        hop.setEnabled(false);
        cookie.m_tweenRotation = &turn;
        cookie.m_tweenPos = &hop;
        return Res<Template>(tpl);
    }
    // The index is column first, then row, and is not range checked, so these two helpers are only
    // for grids that were really built.
    FlipFlopCookie& shown(int i, int j) { return *mode->m_arTemplate[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
    FlipFlopCookie& mine(int i, int j) { return *mode->m_arUser[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
    // Starts the round by calling the button's handler directly, with the start panel switched off
    // if the scene has one. The template then shows a random pattern, so a test that needs a known
    // one calls showPattern afterwards.
    void start() {
        if (SceneObject* panel = world.find("Ingame Menu/Panel Start")) panel->setActive(false);
        mode->buttonStartGame();
        run(0.5); // the first pattern's turns
    }
    // The template shows `pattern` (rows of 'u' and 'd', row j = text j, column i = letter i).
    void showPattern(const std::vector<std::string>& pattern) {
        // Goes through flip(), which turns the cookie without scoring, so setting a pattern
        // neither changes the score nor draws a new one. A first text of "dduu" puts columns 0 and
        // 1 of row 0 down, 2 and 3 up.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                shown(i, j).flip(pattern[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] == 'u');
    }
    // Sends a real press through the camera instead of calling onPressed. The view is orthographic
    // and straight down, so a cookie in mid-hop is still under the same pixel.
    void tapCookie(const FlipFlopCookie& cookie) { tapWorld(*cam, cookie.transform().position()); }

    // Both are set by build() and replaced on each rebuild, so a test must not keep a copy across
    // cases.
    Camera* cam = nullptr;
    GameModeFlipFlop* mode = nullptr;
};

TEST_F(FlipFlopTest, TwoGridsOfCookiesOneUnitApartAndOnlyThePlayersKnowTheGame) {
    // These are asserts because the loops below index the grids.
    ASSERT_EQ(4u, mode->m_arTemplate.size());
    ASSERT_EQ(4u, mode->m_arUser.size());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(fmt::format("cell {} {}", i, j));
            const glm::vec3 cell(static_cast<float>(i), 0.0f, static_cast<float>(j));
            // The template's anchor holds its last column: with the anchor at x -1 and four
            // columns, the first stands at -1 - 3 = -4. The player's anchor holds the first
            // column, so that grid runs from 1 to 4.
            EXPECT_EQ(glm::vec3(-4.0f, 0.0f, 0.0f) + cell, shown(i, j).transform().position());
            EXPECT_EQ(glm::vec3(1.0f, 0.0f, 0.0f) + cell, mine(i, j).transform().position());
            EXPECT_FALSE(shown(i, j).m_gameMode);
            EXPECT_EQ(mode, mine(i, j).m_gameMode.get());
            EXPECT_EQ(i, mine(i, j).m_iX);
            EXPECT_EQ(j, mine(i, j).m_iZ);
            // The hop rises from the cookie's own cell and comes back to it.
            const glm::vec3 at = mine(i, j).transform().localPosition();
            EXPECT_EQ(at, mine(i, j).m_tweenPos->from);
            EXPECT_EQ(glm::vec3(at.x, 0.5f, at.z), mine(i, j).m_tweenPos->to);
            EXPECT_TRUE(shown(i, j).m_bUp) << "the template's side until the start";
        }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The first pattern draws one value a cell, columns outer, rows inner; above one half is up.
TEST_F(FlipFlopTest, TheStartDrawsAPatternAndEveryTemplateCookieTurns) {
    // Two generators with the same seed give the same values, so the twin foretells the pattern as
    // long as nothing else draws from the world's generator before it.
    world.random().seed(5u);
    Random twin(5u);
    mode->buttonStartGame();
    int ups = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Read before a frame has run: the side changes at once and the animation only follows
            // it.
            EXPECT_EQ(twin.range(0.0f, 1.0f) > 0.5f, shown(i, j).m_bUp) << i << " " << j;
            EXPECT_TRUE(shown(i, j).m_tweenRotation->enabled()) << "turning";
            EXPECT_TRUE(mine(i, j).m_bUp) << "the player's grid is left alone";
            ups += shown(i, j).m_bUp ? 1 : 0;
        }
    // Guards the check above: a seed that gave all up or all down would hardly tell a drawn
    // pattern from a fixed one.
    EXPECT_GT(ups, 0);
    EXPECT_LT(ups, 16);
    run(0.5);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(shown(i, 0).m_bUp ? 1.0f : -1.0f, shown(i, 0).transform().up().y, 1e-4f) << "turned, " << i;
}

TEST_F(FlipFlopTest, ATurnIntoAgreementScoresIntoDisagreementCostsMore) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> taps; // cells of the player's grid, in order
        int startScore, score;
    };
    // The player's cookies all start up. Turning (0, 0) down meets a 'd' and scores 1; turning (2,
    // 0) down leaves a 'u' and costs 2, so 5 becomes 3, while 1 stops at 0 instead of -1. The 'd'
    // at (3, 3) is never tapped, so the grids never agree completely and no bonus mixes into the
    // scores.
    const std::vector<std::string> pattern = {"dduu", "uuuu", "uuuu", "uuud"};
    const Case cases[] = {
        {"into agreement", {{0, 0}}, 0, 1},
        {"into disagreement", {{2, 0}}, 5, 3},
        {"into disagreement at 1", {{2, 0}}, 1, 0},
        {"away and back: net -1", {{2, 0}, {2, 0}}, 5, 4},
        {"two into agreement", {{0, 0}, {1, 0}}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case puts the player's cookies back up and the score back to 0.
        rebuild();
        start();
        showPattern(pattern);
        mode->addScore(c.startScore);
        for (auto [i, j] : c.taps)
            tapCookie(mine(i, j));
        EXPECT_EQ(c.score, mode->iScore());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pattern[0][static_cast<std::size_t>(i)] == 'u', shown(i, 0).m_bUp) << "no new pattern";
    }
}

TEST_F(FlipFlopTest, TheLastAgreeingTurnGivesTheBonusAndANewPatternWhileThePlayersGridStays) {
    start();
    // Only (2, 3) is down, so with the player's grid all up a single tap there completes the
    // match.
    showPattern({"uuuu", "uuuu", "uuuu", "uudu"});
    // Seeded after start() has drawn the first pattern, so the next draws are those of the new
    // pattern.
    world.random().seed(21u);
    Random twin(21u);
    tapCookie(mine(2, 3));
    // The agreeing turn is scored as usual and the bonus comes on top of it.
    EXPECT_EQ(1 + 8, mode->iScore());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(twin.range(0.0f, 1.0f) > 0.5f, shown(i, j).m_bUp) << "the new pattern, " << i << " " << j;
            EXPECT_EQ(!(i == 2 && j == 3), mine(i, j).m_bUp) << "the player's grid, " << i << " " << j;
        }
}

TEST_F(FlipFlopTest, ANewPatternThatAlreadyAgreesWaitsForTheNextAgreeingTurn) {
    start();
    showPattern({"uuuu", "uuuu", "uuuu", "uuuu"}); // as if drawn: the player's grid agrees at once
    EXPECT_TRUE(mode->bCompleteMatch());
    run(0.5);
    EXPECT_EQ(0, mode->iScore()) << "no bonus without a turn";
    // Starting from 4 keeps the penalty clear of the floor at 0: 4 - 2 = 2 shows it in full.
    mode->addScore(4);
    tapCookie(mine(1, 1));
    EXPECT_EQ(2, mode->iScore()) << "the turn away costs";
    EXPECT_FALSE(mode->bCompleteMatch());
    tapCookie(mine(1, 1));
    EXPECT_EQ(2 + 1 + 8, mode->iScore()) << "the turn back completes the check";
}

TEST_F(FlipFlopTest, TapsOnTheTemplateAndTapsOutsideThePlayingTimeDoNothing) {
    enum class When { Running, BeforeStart, Paused, Finished };
    struct Case {
        const char* name;
        When when;
        bool templateCookie;
    };
    for (const Case c : {Case{"a template cookie", When::Running, true}, Case{"before the start", When::BeforeStart, false},
                         Case{"while paused", When::Paused, false}, Case{"after the finish", When::Finished, false}}) {
        SCOPED_TRACE(c.name);
        rebuild();
        if (c.when != When::BeforeStart) start();
        // With the template all down and the player's cookies up, a tap that wrongly counted would
        // agree and score 1, so a score of 0 proves something.
        showPattern({"dddd", "dddd", "dddd", "dddd"});
        if (c.when == When::Paused) mode->togglePause();
        if (c.when == When::Finished) mode->finishGame();
        FlipFlopCookie& cookie = c.templateCookie ? shown(1, 2) : mine(1, 2);
        tapCookie(cookie);
        // The template cookie was set down and must stay down; the player's cookies were up and
        // must stay up.
        EXPECT_EQ(c.templateCookie, !cookie.m_bUp) << "the side stays";
        EXPECT_EQ(0, mode->iScore());
    }
}

TEST_F(FlipFlopTest, WideScreensShowTheGridsSideBySideTallOnesStacked) {
    auto& fit = world.createObject("Fit").addComponent<CameraFit>();
    fit.m_cam = cam;
    auto& layout = world.createObject("Layout").addComponent<FlipFlopLayout>();
    layout.m_gameMode = mode;
    layout.m_cameraFit = &fit;
    layout.m_wide = {{-1, 0, 0}, {1, 0, 0}, {10, 6}};
    layout.m_tall = {{1.5f, 0, 1}, {-1.5f, 0, -4}, {5, 10}};
    // The square screen is the edge case: only a screen strictly taller than wide is tall, so 800
    // x 800 takes the wide arrangement.
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(800, 800)}) {
        SCOPED_TRACE(fmt::format("{} x {}", screen.x, screen.y));
        setScreen(screen.x, screen.y);
        // One frame is enough, since the layout is applied again on each frame.
        frame();
        const bool tall = screen.y > screen.x;
        const auto& a = tall ? layout.m_tall : layout.m_wide;
        EXPECT_EQ(a.m_v2View, fit.m_v2Size);
        // Corner cookies show that the grids moved along with their anchors. In the tall
        // arrangement the template's (0, 3) lands at (-1.5, 0, 4) and the player's (3, 0) at (1.5,
        // 0, -4).
        EXPECT_EQ(a.m_v3Left + glm::vec3(-3, 0, 3), shown(0, 3).transform().position());
        EXPECT_EQ(a.m_v3Right + glm::vec3(3, 0, 0), mine(3, 0).transform().position());
    }
}

TEST_F(FlipFlopTest, BadSceneValuesAreErrorLinesAndTheGameStillCountsDown) {
    struct Case {
        const char* name;
        std::function<void(GameModeFlipFlop&)> configure;
        const char* error;
    };
    // This template has a root but no FlipFlopCookie on it, unlike the first case, where there is
    // no template at all.
    auto bare = std::make_shared<Template>();
    bare->root = world.createPrototype("Plain Biscuit");
    const Case cases[] = {
        {"no cookie", [](GameModeFlipFlop& m) { m.m_flipFlopPrefab = {}; },
         "Game: GameModeFlipFlop.m_flipFlopPrefab: a template without a FlipFlopCookie"},
        {"a cookie without its behaviour", [&](GameModeFlipFlop& m) { m.m_flipFlopPrefab = Res<Template>(bare); },
         "Game: GameModeFlipFlop.m_flipFlopPrefab: a template without a FlipFlopCookie"},
        {"no anchor", [](GameModeFlipFlop& m) { m.m_transLeft = {}; }, "Game: GameModeFlipFlop.m_transLeft: no anchor"},
        {"no cells", [](GameModeFlipFlop& m) { m.m_iHeight = 0; }, "Game: GameModeFlipFlop.m_iHeight: 0 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild(c.configure);
        // Looks for the exact line among all that were logged, so further errors do not fail the
        // case.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << ::testing::PrintToString(errors);
        mode->buttonStartGame();
        // Called directly because there may be no cookie to tap; it must cope with grids that have
        // no such cell and leave the score at 0.
        mode->playerFlip(0, 0);
        tap({640, 360});
        run(1.0);
        EXPECT_EQ(GameState::Running, mode->eGameMode());
        EXPECT_EQ(0, mode->iScore());
    }
}

} // namespace
} // namespace yb
