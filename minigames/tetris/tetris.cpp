/*
 * Runs a falling-block game on a grid that refers to the landed part in each filled cell. A block
 * falls through a chain of timed routines; before each step it asks its parts' checkers, which
 * look up the grid. Pointer input shifts, turns or speeds up the block between steps. On landing
 * the block snaps, disables itself and hands over its parts; the mode then stores or breaks them,
 * clears full rows and spawns the next block. Blocks come from one pool per shape and go back once
 * their parts are all broken and the bursts are over.
 */
#include "minigames/tetris/tetris.h"

#include "engine/ui/system.h"

#include "engine/input/input.h"
#include "toolkit/spawning.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace yb {
namespace {

// Nearest whole number, halves to the even neighbour (the default rounding mode).
float roundEven(float _f) {
    return std::nearbyint(_f);
}

} // namespace

// --- TetrisChecker ------------------------------------------------------------------------------

void TetrisChecker::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_v3Direction", m_v3Direction);
}

void TetrisChecker::onFirstFrame() {
    m_tetris = GameMode::current<GameModeTetris>();
}

bool TetrisChecker::bCanMove() const {
    // Before its first frame a checker of a block spawned this frame still finds the game mode.
    GameModeTetris* tetris = m_tetris ? m_tetris.get() : GameMode::current<GameModeTetris>();
    // The direction is added in world space and does not turn with the block.
    return tetris && tetris->bFree(transform().position() + m_v3Direction);
}

// --- TetrisPart ---------------------------------------------------------------------------------

void TetrisPart::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_transCheckers", m_transCheckers);
    v.field("m_checkerLeft", m_checkerLeft);
    v.field("m_checkerRight", m_checkerRight);
    v.field("m_checkerDown", m_checkerDown);
    v.field("m_effectBreak", m_effectBreak);
}

void TetrisPart::onFrame() {
    if (m_transCheckers) m_transCheckers->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The burst is detached and started before the part is hidden, because a child of an inactive
// object is inactive too.
void TetrisPart::nomNom() {
    if (m_effectBreak && m_effectBreak->m_bUnParentOnPlay) {
        // The burst outlives the hidden part, as its flag asks, but must not remove itself when
        // over: takeBackBreak brings it back so that the block can be reused whole.
        m_effectBreak->transform().setParent(nullptr, true);
        m_effectBreak->m_bUnParentOnPlay = false;
    }
    if (m_effectBreak) m_effectBreak->play();
    object().setActive(false);
}

bool TetrisPart::bBroken() const {
    return !object().activeInHierarchy();
}

// True means there is nothing left to wait for: no burst, one already back under the part, or one
// just put back. On false a particle system still plays and the caller has to ask again later.
bool TetrisPart::takeBackBreak() {
    if (!m_effectBreak || m_effectBreak->transform().parent() == m_transThis) return true;
    for (auto& particles : m_effectBreak->m_arParticles)
        if (particles && particles->isPlaying()) return false;
    m_effectBreak->transform().setParent(m_transThis, false);
    return true;
}

// --- TetrisBlock --------------------------------------------------------------------------------

void TetrisBlock::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_arParts", m_arParts);
    v.field("m_transRotationCenter", m_transRotationCenter);
    v.op("updateParts", [this] { updateParts(); });
}

// Resets speed and pointer state at each enabling, so a reused block starts like a new one. The
// speed must be set before nextMove reads it for its first wait.
void TetrisBlock::onEnable() {
    if (!m_transRotationCenter) m_transRotationCenter = m_transThis;
    m_fMoveSpeed = s_fDelay;
    m_v3TouchStart = m_v3LastTouchPos = m_v3Direction = glm::vec3(0.0f);
    m_bHasMoved = m_bTouchOnUi = false;
    m_fTouchStartTime = 0.0f;
    m_tetris = GameMode::current<GameModeTetris>();
    m_cam = m_tetris ? m_tetris->m_cam.get() : nullptr;
    // A camera at z = -30 gives 30, the depth from it to the plane z = 0.
    fCamDistance = m_cam ? -m_cam->transform().position().z : 0.0f;
    startRoutine(nextMove());
}

void TetrisBlock::updateParts() {
    m_arParts.clear();
    std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
        for (auto& child : o.children()) {
            if (auto* part = child->getComponent<TetrisPart>()) m_arParts.emplace_back(part);
            collect(*child);
        }
    };
    collect(object());
}

// The member pointer picks the checker to ask. Null parts are skipped, a part without that checker
// blocks the move, and an empty list counts as free.
bool TetrisBlock::bAllFree(Ref<TetrisChecker> TetrisPart::*_checker) const {
    for (auto& part : m_arParts) {
        if (!part) continue;
        const auto& checker = (*part).*_checker;
        if (!checker || !checker->bCanMove()) return false;
    }
    return true;
}

bool TetrisBlock::bCanMoveDown() const {
    return bAllFree(&TetrisPart::m_checkerDown);
}
bool TetrisBlock::bCanMoveLeft() const {
    return bAllFree(&TetrisPart::m_checkerLeft);
}
bool TetrisBlock::bCanMoveRight() const {
    return bAllFree(&TetrisPart::m_checkerRight);
}

void TetrisBlock::moveDown() {
    m_transThis->translate({0.0f, -1.0f, 0.0f});
}

void TetrisBlock::snap() {
    const glm::vec3 p = m_transThis->position();
    m_transThis->setPosition({roundEven(p.x), roundEven(p.y), p.z});
}

// Turns first, then tests, and puts the old rotation back if a part ends outside the grid or on a
// landed part. The falling block is not in the grid yet, so it cannot collide with itself. The
// angle is squared up first: 100 rounds to 90 and becomes 180.
void TetrisBlock::rotateInstant() {
    Transform& centre = *m_transRotationCenter;
    const glm::quat before = centre.rotation();
    const glm::vec3 euler = centre.eulerAngles();
    centre.setEulerAngles({euler.x, euler.y, roundEven(euler.z / 90.0f) * 90.0f + 90.0f});
    for (auto& part : m_arParts) {
        if (part && !(m_tetris && m_tetris->bFree(part->transform().position()))) {
            centre.setRotation(before);
            return;
        }
    }
}

void TetrisBlock::disable() {
    object().setLayer(s_iLayer);
    for (auto& child : object().children())
        child->setLayer(s_iLayer);
    setEnabled(false);
}

void TetrisBlock::registerParts() {
    if (m_tetris) m_tetris->registerParts(*this);
}

// Each routine does one step and starts its successor, so a changed m_fMoveSpeed counts from the
// next wait on.
Routine TetrisBlock::nextMove() {
    co_await wait::seconds(m_fMoveSpeed);
    if (bCanMoveDown()) {
        moveDown();
        startRoutine(nextMove());
        co_return;
    }
    // Disabling must come before registerParts, which spawns the next block and retires finished
    // ones; an enabled block counts as still falling. registerParts stays last: if all parts broke
    // and none has a burst to wait for, this very block may already be back in play when it
    // returns.
    snap();
    disable();
    registerParts();
}

float TetrisBlock::fGameTime() const {
    return static_cast<float>(world().time().time);
}

void TetrisBlock::onFrame() {
    if (!m_tetris || m_tetris->bPaused()) return;
    const Input& input = world().service<Input>();
    const glm::vec2 pos = input.pointerPosition();
    // A touch that went down on a widget is the UI's: pausing must not also turn the block.
    if (input.pointerPressed()) m_bTouchOnUi = uiHoldsPointer(world());
    if (m_bTouchOnUi) {
        if (input.pointerReleased()) m_bTouchOnUi = false;
        return;
    }
    if (input.pointerPressed())
        pressed(pos);
    else if (input.pointerHeld())
        dragged(pos);
    else if (input.pointerReleased())
        released(pos);
}

void TetrisBlock::pressed(glm::vec2 _v2Pos) {
    m_v3TouchStart = m_v3LastTouchPos = {_v2Pos, fCamDistance};
    m_bHasMoved = false;
    // With the scene frozen the release is neither a swipe nor a tap.
    m_fTouchStartTime = world().time().timeScale == 0.0f ? -10.0f : fGameTime();
}

// Adds up sideways travel in world units and turns it into whole columns, keeping the rest. Travel
// of 0.625 gives one step and leaves -0.375, so the next step right needs more than 0.875 further.
void TetrisBlock::dragged(glm::vec2 _v2Pos) {
    if (!m_cam) return;
    const glm::vec3 current{_v2Pos, fCamDistance};
    const glm::vec3 delta = m_cam->screenToWorldPoint(current) - m_cam->screenToWorldPoint(m_v3LastTouchPos);
    if (std::abs(delta.y) < std::abs(delta.x)) m_v3Direction += delta;
    const int steps = static_cast<int>(roundEven(m_v3Direction.x));
    if (steps > 0) {
        m_bHasMoved = true;
        for (int i = 0; i < steps; ++i) {
            // Asked again for each column, since the checkers moved along. A blocked step is still
            // taken off the travel, so pushing against a wall stores nothing up.
            if (bCanMoveRight()) m_transThis->translate({1.0f, 0.0f, 0.0f});
            m_v3Direction.x -= 1.0f;
        }
    } else if (steps < 0) {
        m_bHasMoved = true;
        for (int i = 0; i < -steps; ++i) {
            if (bCanMoveLeft()) m_transThis->translate({-1.0f, 0.0f, 0.0f});
            m_v3Direction.x += 1.0f;
        }
    }
    m_v3LastTouchPos = current;
}

// Judges the touch from its start point, so a drag that stepped sideways can still end in a fast
// drop; m_bHasMoved only rules out the turn. On a screen 720 pixels wide a drop needs more than
// 14.4 pixels.
void TetrisBlock::released(glm::vec2 _v2Pos) {
    const Input& input = world().service<Input>();
    const glm::vec2 delta = _v2Pos - glm::vec2(m_v3TouchStart);
    // The vertical movement is measured against the width and the horizontal against the height.
    const float dy = delta.y / static_cast<float>(input.screenWidth());
    const float dx = delta.x / static_cast<float>(input.screenHeight());
    const float held = fGameTime() - m_fTouchStartTime;
    if (dy < -0.02f && std::abs(dy) > std::abs(dx) && held < 0.5f) {
        m_fMoveSpeed = s_fFastDelay;
        // Without this the old wait would run on and a second chain would move the same block.
        stopAllRoutines();
        startRoutine(nextMove());
    } else if (!m_bHasMoved && held < 0.2f) {
        rotateInstant();
    }
}

// --- GameModeTetris -----------------------------------------------------------------------------

void GameModeTetris::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_v2GridSize", m_v2GridSize);
    v.field("m_iCatchRows", m_iCatchRows);
    v.field("m_arBlocks", m_arBlocks);
    v.field("m_v3BottomLeftGridPosition", m_v3BottomLeftGridPosition);
    v.field("m_cam", m_cam);
    v.field("m_iScoreRow", m_iScoreRow);
    v.field("m_iScorePart", m_iScorePart);
}

void GameModeTetris::onCreate() {
    GameModeHighscore::onCreate();
    const auto columns = static_cast<std::size_t>(std::max(iColumns(), 0));
    const auto rows = static_cast<std::size_t>(std::max(iRows(), 0));
    m_arGrid.assign(columns, std::vector<Ref<TetrisPart>>(rows));
    // Each block in play holds a cell (or is breaking up), so landing and clearing rows do not
    // grow these in play.
    m_arSpawned.reserve(columns * rows);
    m_arFullRows.reserve(rows);
    prepareBlocks();
}

void GameModeTetris::prepareBlocks() {
    if (m_arBlocks.empty()) return;
    // The parts the catch rows hold, four to a block, spread over the shapes.
    const int cells = std::max(iColumns(), 0) * std::clamp(m_iCatchRows + 1, 0, std::max(iRows(), 0));
    const int shapes = static_cast<int>(m_arBlocks.size());
    // Rounds up: 10 columns with rows 0 to 15 make 160 cells, and seven shapes get (160 + 27) / 28
    // = 6 blocks each. Catch rows of -1 give 0.
    const int perShape = (cells + 4 * shapes - 1) / (4 * shapes);
    for (const Res<Template>& shape : m_arBlocks)
        if (shape && shape->root) poolFor(shape).prepare(static_cast<std::size_t>(perShape));
}

void GameModeTetris::initGame() {
    GameModeHighscore::initGame();
    spawnBlock();
}

glm::ivec2 GameModeTetris::v2Cell(const glm::vec3& _v3Pos) const {
    const glm::vec3 relative = _v3Pos - m_v3BottomLeftGridPosition;
    return {static_cast<int>(roundEven(relative.x)), static_cast<int>(roundEven(relative.y))};
}

// Null stands for an empty cell and for one outside the grid, so bFree needs its own range test.
TetrisPart* GameModeTetris::partAt(int _iColumn, int _iRow) const {
    if (_iColumn < 0 || _iRow < 0 || _iColumn >= static_cast<int>(m_arGrid.size())) return nullptr;
    const auto& column = m_arGrid[static_cast<std::size_t>(_iColumn)];
    if (_iRow >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<std::size_t>(_iRow)].get();
}

bool GameModeTetris::bFree(const glm::vec3& _v3Pos) const {
    const glm::ivec2 cell = v2Cell(_v3Pos);
    const bool inside = cell.x >= 0 && cell.x < iColumns() && cell.y >= 0 && cell.y < iRows() &&
                        cell.x < static_cast<int>(m_arGrid.size());
    return inside && !partAt(cell.x, cell.y);
}

void GameModeTetris::registerParts(TetrisBlock& _block) {
    for (auto& part : _block.m_arParts)
        if (part) registerPart(*part);
    checkRows();
}

void GameModeTetris::registerPart(TetrisPart& _part) {
    const glm::vec3 relative = _part.transform().position() - m_v3BottomLeftGridPosition;
    const glm::ivec2 cell = v2Cell(_part.transform().position());
    // The row equal to m_iCatchRows still holds parts; higher ones break without points.
    if (cell.y > m_iCatchRows) {
        _part.nomNom();
        return;
    }
    const bool inside =
        cell.x >= 0 && cell.x < static_cast<int>(m_arGrid.size()) && cell.y >= 0 && cell.y < iRows();
    if (inside && !partAt(cell.x, cell.y)) {
        m_arGrid[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] = &_part;
        addScore(m_iScorePart);
        return;
    }
    // Reached for a taken cell and also for one beside or below the grid. The part stays in the
    // scene, neither stored nor scored.
    logError(fmt::format("Trying to write to filled grid position: ({:.1f}, {:.1f}, {:.1f}) [{}]", relative.x,
                         relative.y, relative.z, _part.object().path()));
}

void GameModeTetris::checkRows() {
    m_arFullRows.clear();
    for (int row = 0; row < iRows(); ++row) {
        bool complete = iColumns() > 0;
        for (int column = 0; column < iColumns() && complete; ++column)
            complete = partAt(column, row) != nullptr;
        if (complete) m_arFullRows.push_back(row);
    }
    if (!m_arFullRows.empty()) deleteRows(m_arFullRows);
    spawnBlock();
}

void GameModeTetris::deleteRows(const std::vector<int>& _liIRowsCleared) {
    for (int row : _liIRowsCleared) {
        for (int column = 0; column < iColumns(); ++column) {
            if (TetrisPart* part = partAt(column, row)) part->nomNom();
            m_arGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = nullptr;
        }
    }
    // Highest row first, so the lower indices in the list stay valid while rows move down. Each
    // row takes the one above it, so the top row read is capped at rows - 2.
    const int top = std::min(m_iCatchRows, iRows() - 2);
    // With rows 0 and 2 full, row 2 first takes row 3; then row 0 takes row 1 and row 1 takes the
    // new row 2. Starting at row 0 would shift the other cleared row to 1, and index 2 would be
    // wrong.
    for (auto it = _liIRowsCleared.rbegin(); it != _liIRowsCleared.rend(); ++it) {
        addScore(m_iScoreRow);
        for (int row = *it; row <= top; ++row) {
            for (int column = 0; column < iColumns(); ++column) {
                auto& cell = m_arGrid[static_cast<std::size_t>(column)];
                cell[static_cast<std::size_t>(row)] = cell[static_cast<std::size_t>(row) + 1];
                if (TetrisPart* part = cell[static_cast<std::size_t>(row)].get())
                    part->transform().translate({0.0f, -1.0f, 0.0f});
            }
        }
    }
}

// Places a random shape at 0.6 of the grid's width and two below its row count: (6, 18) for 10 by
// 20. Whether that place is free is not tested, so a high pile does not stop the spawning.
TetrisBlock* GameModeTetris::spawnBlock() {
    if (m_arBlocks.empty()) {
        logError(fmt::format("{}: GameModeTetris has no blocks to spawn", object().path()));
        return nullptr;
    }
    const int index = world().random().range(0, static_cast<int>(m_arBlocks.size()));
    const Res<Template>& shape = m_arBlocks[static_cast<std::size_t>(index)];
    if (!shape) return nullptr;
    if (!shape->root) {
        logError(fmt::format("{}: the shape '{}' has no objects", object().path(), shape->path()));
        return nullptr;
    }
    const glm::vec3 at = m_v3BottomLeftGridPosition +
                         glm::vec3(static_cast<float>(iColumns()) * 0.6f, 0.0f, 0.0f) +
                         glm::vec3(0.0f, static_cast<float>(iRows() - 2), 0.0f);
    retireBrokenBlocks();
    Pool& pool = poolFor(shape);
    SceneObject& clone = GameObjectExtensions::take(pool, nullptr, shape->root->name(), at, glm::quat(1, 0, 0, 0));
    auto* block = clone.getComponent<TetrisBlock>();
    if (!block) {
        logError(fmt::format("{}: the spawned block has no TetrisBlock", clone.path()));
        return nullptr;
    }
    m_arSpawned.push_back({block, &pool});
    return block;
}

// Pools are made at first use and sit behind unique_ptr, so the addresses kept in m_arSpawned stay
// valid when m_arPools grows.
Pool& GameModeTetris::poolFor(const Res<Template>& _shape) {
    for (auto& p : m_arPools)
        if (p.shape.get() == _shape.get()) return *p.pool;
    return *m_arPools.emplace_back(ShapePool{_shape, std::make_unique<Pool>(world(), *_shape->root)}).pool;
}

void GameModeTetris::retireBrokenBlocks() {
    for (std::size_t i = 0; i < m_arSpawned.size();) {
        Spawned& spawned = m_arSpawned[i];
        TetrisBlock* block = spawned.block.get();
        if (block && !bBrokenAndOver(*block)) {
            ++i;
            continue;
        }
        if (block) spawned.pool->give(block->object());
        // The last entry fills the gap and i stays put, so that entry is examined next.
        spawned = m_arSpawned.back();
        m_arSpawned.pop_back();
    }
}

// One part still in the grid keeps the whole block out of its pool. Asking has an effect: once all
// parts are broken, each finished burst goes back under its part, even while another still plays.
bool GameModeTetris::bBrokenAndOver(TetrisBlock& _block) {
    if (_block.enabled()) return false; // still falling
    for (auto& part : _block.m_arParts)
        if (part && !part->bBroken()) return false;
    bool over = true;
    for (auto& part : _block.m_arParts)
        if (part && !part->takeBackBreak()) over = false;
    return over;
}

} // namespace yb
