// The falling-block rules: free cells, landing and snapping, the catch rows, row clears with the
// rows above moving down, refused turns, and the drag, tap and fast-drop thresholds of the pointer.
#include "minigames/tetris/register.h"
#include "minigames/tetris/tetris.h"
#include "support/game_scene_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace yb::test {
namespace {

// Gives each test a fresh game that has not been started. Tests that need a falling block call
// start(); grid tests place parts with fill(). Table tests call rebuild() per case, so pile, score
// and errors do not carry over.
class TetrisTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        GameSceneTest::SetUpTestSuite();
        registerTetrisComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        build();
    }

    // A fresh scene for the next case of a table.
    void rebuild() {
        // build() has to follow, because cam and tetris are only pointed at the new scene's
        // objects there.
        clearScene();
        errors.clear();
        build();
    }
    void build() {
        // A phone held upright; the camera shows 20 world units over 1280 pixels: 64 px a unit.
        setScreen(720, 1280);
        // Centred on a grid of 10 columns and 20 rows whose cell centres run from 0 to 9 and from
        // 0 to 19.
        cam = &makeCamera({4.5f, 9.5f, -30.0f}, 10.0f);
        tetris = &makeGame<GameModeTetris>(45.0f, GameKey::Tetris, [this](GameModeTetris& mode) {
            mode.m_cam = cam;
            // Rows 0 to 15 hold parts, since the row equal to this number still counts. Points of
            // 1 and 25 let a total show whether parts or rows earned it.
            mode.m_iCatchRows = 15;
            mode.m_iScorePart = 1;
            mode.m_iScoreRow = 25;
        });
    }

    // Only this shape is spawned from now on.
    void useShape(const std::string& key) {
        // Acts on the next spawn only; a block already falling keeps its shape.
        tetris->m_arBlocks = {world.service<Resources>().load<Template>("tetris_" + key)};
    }
    // Starts play with one shape and returns the first block, at the spawn point (6, 18).
    TetrisBlock& start(const std::string& key) {
        useShape(key);
        // As the menu's start button does: the start panel goes away, the game starts.
        if (SceneObject* panel = world.find("Ingame Menu/Panel Start")) panel->setActive(false);
        tetris->buttonStartGame();
        frame();
        return current();
    }
    // The block still falling (the last one spawned).
    TetrisBlock& current() {
        // Landed blocks stay in the scene but switch their component off, so enabled() tells the
        // falling block from the pile. Spawned blocks have no parent, so looking through the roots
        // is enough.
        TetrisBlock* last = nullptr;
        for (auto& root : world.roots())
            if (auto* block = root->getComponent<TetrisBlock>(); block && block->enabled()) last = block;
        EXPECT_NE(nullptr, last);
        return *last;
    }
    // A landed part standing alone in a cell, stored without points.
    TetrisPart& fill(int column, int row) {
        auto& object = world.createObject(fmt("Filler {} {}", column, row));
        object.transform().setPosition({static_cast<float>(column), static_cast<float>(row), 0.0f});
        auto& part = object.addComponent<TetrisPart>();
        // Writing the cell directly bypasses registerPart: no points, no catch-row test and no row
        // check. The object stands at the same coordinates as its cell, which later row moves must
        // keep true.
        tetris->m_arGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = &part;
        return part;
    }
    void fillRow(int row, int gapColumn = -1) {
        for (int c = 0; c < 10; ++c)
            if (c != gapColumn) fill(c, row);
    }
    static std::string fmt(const char* pattern, int a, int b) {
        std::string s = pattern;
        s.replace(s.find("{}"), 2, std::to_string(a));
        s.replace(s.find("{}"), 2, std::to_string(b));
        return s;
    }
    static float turn(const TetrisBlock& block) {
        // Brings the angle into the range from 0 up to 360, so -90 reads as 270.
        return std::fmod(block.m_transRotationCenter->eulerAngles().z + 360.0f, 360.0f);
    }
    std::vector<glm::ivec2> cellsOf(const TetrisBlock& block) const {
        std::vector<glm::ivec2> cells;
        for (auto& part : block.m_arParts)
            cells.push_back(tetris->v2Cell(part->transform().position()));
        return cells;
    }
    int storedParts() const {
        int n = 0;
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 20; ++r)
                n += tetris->partAt(c, r) != nullptr;
        return n;
    }

    Camera* cam = nullptr;
    GameModeTetris* tetris = nullptr;
};

TEST_F(TetrisTest, FreeCellsAreInsideTheGridAndEmpty) {
    // Cell (3, 4) is also where the off-centre position (3.4, 4.4) below rounds to.
    fill(3, 4);
    struct Case {
        glm::vec3 pos;
        bool free;
    } cases[] = {
        {{0, 0, 0}, true},        {{9, 19, 0}, true},    {{3, 4, 0}, false},   // occupied
        {{-1, 5, 0}, false},      {{10, 5, 0}, false},   {{5, -1, 0}, false},  // left, right, below
        {{5, 20, 0}, false},                                                   // above the top
        {{-0.5f, 5, 0}, true},    {{9.5f, 5, 0}, false}, {{8.5f, 5, 0}, true}, // halves go to even
        {{3.4f, 4.4f, 7}, false},                                              // z plays no part
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.free, tetris->bFree(c.pos)) << c.pos.x << ", " << c.pos.y;
}

TEST_F(TetrisTest, ABlockFallsOneRowPerHalfSecondLandsSnapsScoresAndSpawnsTheNext) {
    TetrisBlock& block = start("O");
    EXPECT_EQ(glm::vec3(6, 18, 0), block.transform().position());
    // These frames and the one in start() stay under the first wait of 30 frames; four more go
    // past it.
    frames(27);
    EXPECT_EQ(18.0f, block.transform().position().y);
    frames(4);
    EXPECT_EQ(17.0f, block.transform().position().y);
    // Reaching row 0 takes 18 drops, and one more wait finds the floor: 19 waits of 0.5 s, or 570
    // frames. With this call 572 have run, so the next block has barely started.
    frames(60 * 9);
    // Landed on the floor: rows 0 and 1, columns 6 and 7, each part stored and scored.
    EXPECT_FALSE(block.enabled());
    for (glm::ivec2 cell : {glm::ivec2(6, 0), glm::ivec2(7, 0), glm::ivec2(6, 1), glm::ivec2(7, 1)})
        EXPECT_NE(nullptr, tetris->partAt(cell.x, cell.y)) << cell.x << ", " << cell.y;
    EXPECT_EQ(4, tetris->iScore());
    EXPECT_NE(&block, &current());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TetrisTest, SnapRoundsXAndYHalvesToEvenAndKeepsZ) {
    TetrisBlock& block = start("T");
    struct Case {
        // The result for -0.5 is a negative zero, which compares equal to 0.
        glm::vec3 from, to;
    } cases[] = {{{3.4f, 5.6f, 2}, {3, 6, 2}}, {{2.5f, 5.5f, 0}, {2, 6, 0}}, {{-0.5f, 3.5f, 0}, {0, 4, 0}}};
    for (const auto& c : cases) {
        block.transform().setPosition(c.from);
        block.snap();
        EXPECT_EQ(c.to, block.transform().position());
    }
}

TEST_F(TetrisTest, PartsLandingAboveTheCatchRowsBreakWithoutPoints) {
    // An O block on the floor has parts in rows 0 and 1.
    struct Case {
        // With 1 the upper parts lie exactly in the last catch row and stay. With 0 they are one
        // row too high, so two parts break and only the two in row 0 score.
        int catchRows, stored, score;
    } cases[] = {{15, 4, 4}, {1, 4, 4}, {0, 2, 2}};
    for (const auto& c : cases) {
        rebuild();
        tetris->m_iCatchRows = c.catchRows;
        TetrisBlock& block = start("O");
        // The wait already running keeps its 0.5 s; the new speed counts from the next one. About
        // 30 frames of waiting and 18 rows at a row a frame fit into 60, while the next block is
        // still in the air.
        block.m_fMoveSpeed = TetrisBlock::s_fFastDelay;
        frames(60);
        EXPECT_EQ(c.stored, storedParts()) << "catch rows " << c.catchRows;
        EXPECT_EQ(c.score, tetris->iScore()) << "catch rows " << c.catchRows;
        int left = 0;
        for (auto& part : block.m_arParts)
            left += part->object().activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(c.stored, left) << "broken parts are gone from the scene";
    }
}

TEST_F(TetrisTest, ABlockWhoseEveryPartBrokeComesBackLikeNewOnceItsBurstsAreOver) {
    tetris->m_iCatchRows = -1; // every landed part breaks
    TetrisBlock& first = start("O");
    first.m_fMoveSpeed = TetrisBlock::s_fFastDelay;
    frames(60);
    ASSERT_FALSE(first.enabled());
    SpecialEffect& burst = *first.m_arParts[0]->m_effectBreak;
    EXPECT_EQ(nullptr, burst.transform().parent()) << "the burst plays on without its part";
    EXPECT_TRUE(burst.m_arParticles[0]->isPlaying());
    TetrisBlock& second = current();
    // The landing that broke the first block also spawned its successor. At that moment the bursts
    // had just begun, so the first block could not go back to its pool yet.
    EXPECT_NE(&first, &second) << "spawned while the first one's bursts play";
    // Gives the bursts time to end. That alone brings nothing back: finished blocks are only
    // collected at a spawn, so the second block has to land as well.
    frames(150);
    second.m_fMoveSpeed = TetrisBlock::s_fFastDelay;
    for (int i = 0; i < 120 && &current() == &second; ++i)
        frame();
    // The first block's bursts are over: it is the next block, as new.
    TetrisBlock& again = current();
    ASSERT_EQ(&first, &again);
    EXPECT_EQ(glm::vec3(6, 18, 0), again.transform().position());
    EXPECT_EQ(TetrisBlock::s_fDelay, again.m_fMoveSpeed);
    for (auto& part : again.m_arParts) {
        EXPECT_TRUE(part->object().activeInHierarchy());
        // takeBackBreak only puts the burst back under its part. Its offset and its flag, which
        // nomNom cleared, must also be restored by the time the block is in play again.
        EXPECT_EQ(&part->transform(), part->m_effectBreak->transform().parent());
        EXPECT_EQ(glm::vec3(0, 0, -0.6f), part->m_effectBreak->transform().localPosition());
        EXPECT_TRUE(part->m_effectBreak->m_bUnParentOnPlay);
    }
    frames(31);
    EXPECT_EQ(17.0f, again.transform().position().y) << "it falls as a new block does";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TetrisTest, FullRowsVanishScoreOnceEachAndTheRowsAboveMoveDown) {
    // Rows listed bottom up; '#' a part, '.' empty. After: the rows that stay, bottom up.
    struct Case {
        const char* name;
        std::vector<std::string> before, after;
        int score;
    } cases[] = {
        {"one row", {"##########", "#........."}, {"#.........", ".........."}, 25},
        {"two adjacent rows", {"##########", "##########", "..#......."}, {"..#.......", ".........."}, 50},
        {"rows 0 and 2 with 1 and 3 partial",
         {"##########", "#.........", "##########", ".........#"},
         {"#.........", ".........#", "..........", ".........."},
         50},
        {"no full row", {"#########.", "#........."}, {"#########.", "#........."}, 0},
    };
    for (const auto& c : cases) {
        rebuild();
        // checkRows ends by spawning a block, so a shape is needed even though the game is not
        // started.
        useShape("O");
        for (std::size_t r = 0; r < c.before.size(); ++r)
            for (int col = 0; col < 10; ++col)
                if (c.before[r][static_cast<std::size_t>(col)] == '#') fill(col, static_cast<int>(r));
        // In the case with gaps between full rows, the part from row 1 ends in row 0 and the one
        // from row 3 in row 1, as each drops by the number of full rows below it.
        tetris->checkRows();
        frame();
        for (std::size_t r = 0; r < c.after.size(); ++r) {
            for (int col = 0; col < 10; ++col) {
                TetrisPart* part = tetris->partAt(col, static_cast<int>(r));
                const bool expected = c.after[r][static_cast<std::size_t>(col)] == '#';
                EXPECT_EQ(expected, part != nullptr) << c.name << ": cell " << col << ", " << r;
                if (part) {
                    // The grid entry and the object move separately, so both are compared.
                    EXPECT_EQ(glm::vec3(col, r, 0), part->transform().position()) << c.name;
                }
            }
        }
        EXPECT_EQ(c.score, tetris->iScore()) << c.name;
    }
}

TEST_F(TetrisTest, APartOnAFilledCellIsReportedAndLeftOut) {
    fill(2, 3);
    auto& object = world.createObject("Stray");
    object.transform().setPosition({2, 3, 0});
    auto& stray = object.addComponent<TetrisPart>();
    tetris->registerPart(stray);
    ASSERT_EQ(1u, errors.size());
    // A position of 0 means that the message begins with this text; the object's path follows it.
    EXPECT_EQ(0u, errors[0].find("Trying to write to filled grid position: (2.0, 3.0, 0.0)")) << errors[0];
    EXPECT_NE(&stray, tetris->partAt(2, 3));
    EXPECT_EQ(0, tetris->iScore());
}

TEST_F(TetrisTest, ATurnThatWouldLeaveTheGridOrHitAPartIsRefused) {
    // The cell in taken is filled after the block is placed, so it lies in the way of the turn and
    // not of the start position.
    struct Case {
        const char* name;
        const char* shape;
        glm::vec3 at;
        float startTurn;
        std::vector<glm::ivec2> taken;
        bool turns;
    } cases[] = {
        {"free", "I", {6, 18, 0}, 0, {}, true},
        {"a landed part in the way", "I", {6, 18, 0}, 0, {{6, 16}}, false},
        {"upright against the left wall", "I", {0, 10, 0}, 90, {}, false}, // would need column -1
        {"in the top row", "T", {5, 19, 0}, 0, {}, false},                 // would need row 20
    };
    for (const auto& c : cases) {
        rebuild();
        TetrisBlock& block = start(c.shape);
        block.transform().setPosition(c.at);
        block.m_transRotationCenter->setEulerAngles({0, 0, c.startTurn});
        for (glm::ivec2 cell : c.taken)
            fill(cell.x, cell.y);
        // Comparing all cells shows that a refused turn leaves no part displaced, beyond the angle
        // being the old one.
        const auto before = cellsOf(block);
        block.rotateInstant();
        EXPECT_EQ(c.turns ? c.startTurn + 90.0f : c.startTurn, std::round(turn(block))) << c.name;
        if (!c.turns) {
            EXPECT_EQ(before, cellsOf(block)) << c.name;
        }
    }
}

TEST_F(TetrisTest, TurnsGoAQuarterCounterClockwiseFromTheNearestRightAngle) {
    TetrisBlock& block = start("T");
    block.transform().setPosition({5, 10, 0});
    // 100 degrees is nearest to 90, so a quarter more gives 180 and not 190. The block is kept
    // away from walls and pile so that nothing refuses the turn.
    block.m_transRotationCenter->setEulerAngles({0, 0, 100});
    block.rotateInstant();
    EXPECT_NEAR(180.0f, turn(block), 0.01f);
    block.rotateInstant();
    EXPECT_NEAR(270.0f, turn(block), 0.01f);
    // The checkers are set upright again in the part's next frame.
    frame();
    for (auto& part : block.m_arParts)
        EXPECT_NEAR(0.0f, std::fmod(part->m_transCheckers->eulerAngles().z + 360.0f, 360.0f), 0.01f);
}

TEST_F(TetrisTest, TapsSwipesAndDragsAreToldApartByDistanceAndTime) {
    // Screen 720 x 1280 at 64 pixels a unit; 2 % of the width is 14.4 pixels; a frame is 1/60 s.
    const glm::vec2 at{360, 700};
    // Six frames are 0.1 s, within the 0.2 s of a tap; twelve reach it and thirty reach the 0.5 s
    // of a swipe. The move of (40, -20) gives 20 / 720 = 0.028 down against 40 / 1280 = 0.031
    // sideways, so it is no drop, and its 0.625 units round to one column. The 140 pixels left are
    // 2.19 units, hence two columns. In the last case 200 / 720 outweighs 64 / 1280, so the drop
    // follows the step.
    struct Case {
        const char* name;
        std::vector<glm::vec2> path;
        bool fastDrop, turned;
        float columns;
    } cases[] = {
        {"tap", line(at, at, 6), false, true, 0},
        {"press held past 0.2 s", line(at, at, 12), false, false, 0},
        {"quick swipe down", line(at, at + glm::vec2(0, -30), 6), true, false, 0},
        {"swipe down under 2 % of the width taps", line(at, at + glm::vec2(0, -12), 6), false, true, 0},
        {"swipe down taking 0.5 s or more", line(at, at + glm::vec2(0, -60), 30), false, false, 0},
        {"more sideways than down steps instead", line(at, at + glm::vec2(40, -20), 6), false, false, 1},
        {"drag of 1.25 units right", line(at, at + glm::vec2(80, 0), 6), false, false, 1},
        {"drag of 1.5 units in one frame rounds to 2", line(at, at + glm::vec2(96, 0), 1), false, false, 2},
        {"drag left", line(at, at + glm::vec2(-140, 0), 6), false, false, -2},
        {"quick swipe down after a sideways step",
         {at, at + glm::vec2(64, 0), at + glm::vec2(64, -100), at + glm::vec2(64, -200)},
         true,
         false,
         1},
    };
    for (const auto& c : cases) {
        rebuild();
        TetrisBlock& block = start("T");
        gesture(c.path);
        EXPECT_EQ(c.fastDrop, block.m_fMoveSpeed == TetrisBlock::s_fFastDelay) << c.name;
        EXPECT_EQ(c.turned, std::round(turn(block)) == 90.0f) << c.name;
        // Counted from the spawn column 6. Two steps right are the furthest the T can go, as it
        // then fills columns 7 to 9.
        EXPECT_EQ(6.0f + c.columns, block.transform().position().x) << c.name;
    }
}

TEST_F(TetrisTest, ATapOnAButtonIsTheButtonsAlone) {
    TetrisBlock& block = start("T");
    const ScreenButton cover = coverWithButton();
    // The press lands on the button, which marks the whole touch as the UI's, so the release that
    // would turn the block is ignored too.
    gesture(line({360, 700}, {360, 700}, 6));
    EXPECT_EQ(1, *cover.clicks);
    EXPECT_EQ(0.0f, std::round(turn(block))) << "the block did not turn";
    world.destroy(*cover.root);
    gesture(line({360, 700}, {360, 700}, 6));
    EXPECT_EQ(90.0f, std::round(turn(block))) << "the next tap, off the UI, turns it";
}

TEST_F(TetrisTest, AFastDropFallsARowAFrameUntilItLands) {
    TetrisBlock& block = start("O");
    gesture(line({360, 700}, {360, 600}, 3));
    // Read after the gesture, so that any row fallen during it is left out of the count.
    const float y = block.transform().position().y;
    frames(3);
    EXPECT_EQ(y - 3.0f, block.transform().position().y);
    frames(20);
    EXPECT_FALSE(block.enabled());
    EXPECT_EQ(TetrisBlock::s_fDelay, current().m_fMoveSpeed) << "the next block falls at the normal pace";
}

TEST_F(TetrisTest, DragAgainstAWallIsUsedUpSoDraggingBackMovesAtOnce) {
    TetrisBlock& block = start("T");
    // Five steps left bring the T (three columns wide) to column 1; four more press on the wall.
    gesture(line({600, 700}, {600 - 64 * 9, 700}, 9));
    EXPECT_EQ(1.0f, block.transform().position().x);
    // Nine frames are 0.15 s, short enough for a tap, so only m_bHasMoved prevents the turn.
    EXPECT_EQ(0.0f, std::round(turn(block))) << "a drag is no tap, even when blocked";
    // One unit to the right. Had the four blocked steps been kept as travel still owed, this drag
    // would only reduce them and the block would stay at column 1.
    gesture(line({100, 700}, {164, 700}, 4));
    EXPECT_EQ(2.0f, block.transform().position().x);
}

TEST_F(TetrisTest, NoInputIsTakenWhileTheGameIsNotRunning) {
    TetrisBlock& block = start("T");
    // The drag of 200 pixels would be three columns in a running game.
    tetris->setEGameMode(GameState::Paused);
    gesture(line({360, 700}, {560, 700}, 6));
    EXPECT_EQ(6.0f, block.transform().position().x);
}

TEST_F(TetrisTest, AFullGridNeverEndsTheGame) {
    // Rows 0-15 full but for one gap per row: blocks land on top and break, the game runs on.
    for (int r = 0; r <= 15; ++r)
        fillRow(r, r % 10);
    // The O comes down on columns 6 and 7, both filled in row 15, so its parts stop in rows 16 and
    // 17. Those lie above the catch rows, so they break and the score stays 0.
    TetrisBlock& first = start("O");
    first.m_fMoveSpeed = TetrisBlock::s_fFastDelay;
    frames(120);
    EXPECT_EQ(GameState::Running, tetris->eGameMode());
    EXPECT_NE(&first, &current());
    EXPECT_EQ(0, tetris->iScore());
}

} // namespace
} // namespace yb::test
