#pragma once
// The falling-block game: a 10 x 20 grid owned by the game mode, one falling block at a time
// that the player drags sideways, turns with a tap and drops fast with a downward swipe. Parts
// landing above the catch rows break instead of being stored, so the grid never overflows.
#include "engine/core.h"
#include "engine/core/pool.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace yb {

class GameModeTetris;
class TetrisBlock;

// Asks whether the neighbouring cell on its side (its position + direction) is free.
class TetrisChecker : public TLBehaviour {
    YB_COMPONENT(TetrisChecker)
public:
    glm::vec3 m_v3Direction{0.0f, -1.0f, 0.0f}; // world units, from the checker to the cell centre
    Ref<GameModeTetris> m_tetris;               // the current game mode, from the first frame on

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override;
    bool bCanMove() const;
};

// One cell-sized piece of a block; it keeps its checkers upright in world terms.
class TetrisPart : public TLBehaviour {
    YB_COMPONENT(TetrisPart)
public:
    Ref<Transform> m_transCheckers;
    Ref<TetrisChecker> m_checkerLeft;
    Ref<TetrisChecker> m_checkerRight;
    Ref<TetrisChecker> m_checkerDown;
    Ref<SpecialEffect> m_effectBreak; // optional; played as the part goes

    void visit(FieldVisitor& v) override;
    void onFrame() override;
    // Plays the break effect and hides the part; the effect plays on apart from it.
    void nomNom();
    // Hidden by nomNom (or never brought into play).
    bool bBroken() const;
    // Brings the break effect back into the part once it shows nothing any more; true when it is
    // back (or there is none).
    bool takeBackBreak();
};

// The falling block: falls one row per m_fMoveSpeed seconds of game time and reads the pointer.
class TetrisBlock : public TLBehaviour {
    YB_COMPONENT(TetrisBlock)
public:
    static inline float s_fDelay = 0.5f;      // seconds per row of normal falling
    static inline float s_fFastDelay = 0.01f; // seconds per row after a fast-drop swipe
    static inline int s_iLayer = 0;           // layer of a landed block and its direct children

    std::vector<Ref<TetrisPart>> m_arParts;
    float m_fMoveSpeed = s_fDelay;
    glm::vec3 m_v3TouchStart{0.0f};   // pixels; z = fCamDistance
    glm::vec3 m_v3LastTouchPos{0.0f}; // pixels; z = fCamDistance
    glm::vec3 m_v3Direction{0.0f};    // drag not yet turned into steps, world units (x only)
    bool m_bHasMoved = false;
    float m_fTouchStartTime = 0.0f;
    Ref<GameModeTetris> m_tetris;
    Ref<Camera> m_cam;
    float fCamDistance = 0.0f;
    Ref<Transform> m_transRotationCenter; // turned by a tap; the block itself when unset

    void visit(FieldVisitor& v) override;
    // Starts falling; a block the game reuses starts over here as a new one would.
    void onEnable() override;
    void onFrame() override;

    // Fills m_arParts with every part among the block's descendants (an editing aid).
    void updateParts();
    bool bCanMoveDown() const;
    bool bCanMoveLeft() const;
    bool bCanMoveRight() const;
    void moveDown();
    // Rounds the world x and y to whole numbers (halves to even); z is kept.
    void snap();
    // A quarter turn counter-clockwise from the nearest multiple of 90 degrees; undone when a
    // part would end on an occupied cell or outside the grid.
    void rotateInstant();
    // Moves the block and its direct children to s_iLayer and switches the block off.
    void disable();
    void registerParts();
    Routine nextMove();

private:
    bool bAllFree(Ref<TetrisChecker> TetrisPart::*_checker) const;
    void pressed(glm::vec2 _v2Pos);
    void dragged(glm::vec2 _v2Pos);
    void released(glm::vec2 _v2Pos);
    float fGameTime() const;
    bool m_bTouchOnUi = false; // the current touch went down on a widget (the pause button)
};

class GameModeTetris : public GameModeHighscore {
    YB_COMPONENT(GameModeTetris)
public:
    glm::vec2 m_v2GridSize{10.0f, 20.0f};       // columns, rows (truncated)
    int m_iCatchRows = 15;                      // highest row that keeps landed parts; at most rows - 2
    std::vector<Res<Template>> m_arBlocks;      // the shapes, each rooted in a TetrisBlock
    glm::vec3 m_v3BottomLeftGridPosition{0.0f}; // world centre of cell (0, 0)
    std::vector<std::vector<Ref<TetrisPart>>> m_arGrid; // [column][row]; absent = empty
    Ref<Camera> m_cam;
    int m_iScoreRow = 0;
    int m_iScorePart = 0;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void initGame() override;

    int iColumns() const { return static_cast<int>(m_v2GridSize.x); }
    int iRows() const { return static_cast<int>(m_v2GridSize.y); }
    // The cell a world position lies in (column, row), rounded halves to even.
    glm::ivec2 v2Cell(const glm::vec3& _v3Pos) const;
    // Inside the grid and empty; every cell outside (above included) counts as taken.
    bool bFree(const glm::vec3& _v3Pos) const;
    void registerParts(TetrisBlock& _block);
    void registerPart(TetrisPart& _part);
    void checkRows();
    void deleteRows(const std::vector<int>& _liIRowsCleared);
    // Clones a random shape at the top centre; nullptr when there are none.
    TetrisBlock* spawnBlock();
    TetrisPart* partAt(int _iColumn, int _iRow) const;

private:
    struct ShapePool {
        Res<Template> shape; // held: the pool clones its root
        std::unique_ptr<Pool> pool;
    };
    struct Spawned {
        Ref<TetrisBlock> block;
        Pool* pool;
    };
    Pool& poolFor(const Res<Template>& _shape);
    // Fills the pools before play with the blocks the catch rows can hold, so that blocks spawned
    // while the stack grows are not made in play.
    void prepareBlocks();
    // Gives back to their pools the landed blocks whose parts have all broken and whose
    // effects are over.
    void retireBrokenBlocks();
    static bool bBrokenAndOver(TetrisBlock& _block);

    std::vector<ShapePool> m_arPools;
    std::vector<Spawned> m_arSpawned; // every block in play, falling or landed
    std::vector<int> m_arFullRows;    // kept between landings so that a clear does not allocate
};

} // namespace yb
