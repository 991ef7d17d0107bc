/*
 * Runs a matching game on two grids of two-sided cookies: a pattern turned at random and a grid
 * the player turns to match it. GameModeFlipFlop builds both when it is created and draws the
 * pattern in initGame(). A press goes from the cookie to playerFlip(), which compares that cell
 * with the pattern, scores it and draws a new pattern once all cells agree. The cookies' m_bUp is
 * the state both sides are judged by; the tweens just show it. FlipFlopLayout places the grids'
 * anchors and fits the camera to the shape of the screen.
 */
#include "minigames/flipflop/flipflop.h"

#include "engine/input/input.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace yb {

// --- FlipFlopCookie --------------------------------------------------------------------------

void FlipFlopCookie::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_tweenRotation", m_tweenRotation);
    v.field("m_tweenPos", m_tweenPos);
    v.field("m_bUp", m_bUp);
    v.field("m_gameMode", m_gameMode);
    v.field("m_iX", m_iX);
    v.field("m_iZ", m_iZ);
}

void FlipFlopCookie::onCreate() {
    TLBehaviour::onCreate();
    if (!m_tweenPos) return;
    // The hop keeps to the cookie's own cell and takes only its height from the template: a cookie
    // at (2, 0, 1) with a target height of 1.5 hops to (2, 1.5, 1). This reads the position at
    // creation, so the cookie must be in place by then.
    const glm::vec3 at = m_tweenPos->value();
    m_tweenPos->from = at;
    m_tweenPos->to = glm::vec3(at.x, m_tweenPos->to.y, at.z);
}

// Cookies of the pattern get no game mode from makeGrid(), so a press on one of them does nothing.
void FlipFlopCookie::onPressed() {
    // Only while the game runs: a turn before the start, while paused or after the finish would
    // score outside the playing time.
    if (!m_gameMode || m_gameMode->bPaused()) return;
    // The turn comes first, because playerFlip() judges the side the cookie shows after it.
    flip();
    m_gameMode->playerFlip(m_iX, m_iZ);
}

void FlipFlopCookie::flip(bool _bUp) {
    if (m_tweenRotation) {
        // The start angle follows from the target side, not from the present one. A cookie that is
        // already up and is told to go up starts at 180 and turns to 0 again, so it ends right in
        // either case.
        m_tweenRotation->from = glm::vec3(_bUp ? 180.0f : 0.0f, 0.0f, 0.0f);
        m_tweenRotation->to = glm::vec3(_bUp ? 0.0f : 180.0f, 0.0f, 0.0f);
    }
    for (Tween* tween : {static_cast<Tween*>(m_tweenRotation.get()), static_cast<Tween*>(m_tweenPos.get())}) {
        if (!tween) continue;
        tween->resetToBeginning();
        tween->playForward();
    }
    // Set at once, not when the tweens end, so scoring need not wait for the animation.
    m_bUp = _bUp;
}

void FlipFlopCookie::setup(GameModeFlipFlop* _gameMode, int _iX, int _iZ) {
    m_gameMode = _gameMode;
    m_iX = _iX;
    m_iZ = _iZ;
}

// --- GameModeFlipFlop ------------------------------------------------------------------------

void GameModeFlipFlop::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_flipFlopPrefab", m_flipFlopPrefab);
    v.field("m_iWidth", m_iWidth);
    v.field("m_iHeight", m_iHeight);
    v.field("m_transLeft", m_transLeft);
    v.field("m_transRight", m_transRight);
    v.field("m_iSingleScore", m_iSingleScore);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_iTemplateScore", m_iTemplateScore);
    v.field("m_effectMatch", m_effectMatch);
    v.field("m_effectMismatch", m_effectMismatch);
    v.field("m_effectComplete", m_effectComplete);
}

void GameModeFlipFlop::onCreate() {
    GameModeHighscore::onCreate();
    initGrids();
}

void GameModeFlipFlop::initGame() {
    GameModeHighscore::initGame();
    // Needs the grids from onCreate(); if none were built, there is nothing to turn. The player's
    // cookies keep the side they have.
    randomFlips();
}

const FlipFlopCookie* GameModeFlipFlop::prefab() const {
    return m_flipFlopPrefab && m_flipFlopPrefab->root ? m_flipFlopPrefab->root->getComponent<FlipFlopCookie>() : nullptr;
}

void GameModeFlipFlop::initGrids() {
    const auto error = [this](std::string_view field, std::string_view what) {
        logError(fmt::format("{}: GameModeFlipFlop.{}: {}", object().path(), field, what));
    };
    // Without a cookie or an anchor there is no grid to play on; the game then only counts down.
    if (!prefab()) error("m_flipFlopPrefab", "a template without a FlipFlopCookie");
    if (!m_transLeft) error("m_transLeft", "no anchor");
    if (!m_transRight) error("m_transRight", "no anchor");
    if (m_iWidth < 1) error("m_iWidth", fmt::format("{} columns", m_iWidth));
    if (m_iHeight < 1) error("m_iHeight", fmt::format("{} rows", m_iHeight));
    // Either both grids are built or neither. The size test also keeps a negative number from
    // turning into a huge one in the casts of makeGrid().
    if (!prefab() || !m_transLeft || !m_transRight || m_iWidth < 1 || m_iHeight < 1) return;
    // The pattern ends at its anchor and the player's grid begins at its own: with 3 columns the
    // pattern stands at x = -2, -1, 0 and the player's cookies at 0, 1, 2, local to each anchor.
    m_arTemplate = makeGrid(m_transLeft.get(), -static_cast<float>(m_iWidth - 1), false);
    m_arUser = makeGrid(m_transRight.get(), 0.0f, true);
}

GameModeFlipFlop::Grid GameModeFlipFlop::makeGrid(Transform* _anchor, float _fOffsetX, bool _bPlayer) {
    // Indexed by column, then row. Each cell starts as an empty handle and stays so if its clone
    // can't be made, which is why the other methods test for null.
    Grid grid(static_cast<std::size_t>(m_iWidth), std::vector<Ref<FlipFlopCookie>>(static_cast<std::size_t>(m_iHeight)));
    for (int i = 0; i < m_iWidth; ++i) {
        for (int j = 0; j < m_iHeight; ++j) {
            // Placed before it comes to life, so that its hop starts from its own cell.
            SceneObject* clone = world().instantiate(*m_flipFlopPrefab, _anchor, false);
            if (!clone) continue;
            clone->setName(fmt::format("Cookie {} {}", i, j)); // a cell a script can tap by name
            clone->transform().setLocalPosition({_fOffsetX + static_cast<float>(i), 0.0f, static_cast<float>(j)});
            // glm takes w first, so this is no rotation at all.
            clone->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            auto* cookie = clone->getComponent<FlipFlopCookie>();
            // Done before the cookie comes to life. No null test is needed, as initGrids() has
            // made sure that the template's root carries a FlipFlopCookie.
            if (_bPlayer) cookie->setup(this, i, j);
            world().bringToLife(*clone);
            grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = cookie;
        }
    }
    return grid;
}

void GameModeFlipFlop::randomFlips() {
    Random& random = world().random();
    for (auto& column : m_arTemplate)
        for (auto& cookie : column) {
            // Drawn before the null test, so an empty cell uses up a number too and the cells
            // after it get the same sides either way.
            const bool up = random.range(0.0f, 1.0f) > 0.5f;
            if (cookie) cookie->flip(up);
        }
}

void GameModeFlipFlop::playerFlip(int _iX, int _iZ) {
    if (_iX < 0 || _iX >= m_iWidth || _iZ < 0 || _iZ >= m_iHeight || m_arTemplate.empty() || m_arUser.empty()) return;
    const FlipFlopCookie* shown = m_arTemplate[static_cast<std::size_t>(_iX)][static_cast<std::size_t>(_iZ)].get();
    const FlipFlopCookie* turned = m_arUser[static_cast<std::size_t>(_iX)][static_cast<std::size_t>(_iZ)].get();
    if (!shown || !turned) return;
    if (shown->m_bUp != turned->m_bUp) {
        if (m_effectMismatch) m_effectMismatch->playAt(turned->transform().position());
        // Passed on with its own sign, so a deduction has to be stored as a negative number.
        addScore(m_iPenalty);
        return;
    }
    if (m_effectMatch) m_effectMatch->playAt(turned->transform().position());
    addScore(m_iSingleScore);
    // Checked only after a match, since one differing cell already rules out a complete grid. The
    // last turn earns both amounts: with 10 for a cell and 100 for the pattern, 110.
    if (!bCompleteMatch()) return;
    if (m_effectComplete && m_transRight) {
        // The middle of the cells in the anchor's space: 4 columns at 0 to 3 and 3 rows at 0 to 2
        // give (1.5, 0, 1).
        const glm::vec3 centre(static_cast<float>(m_iWidth - 1) / 2.0f, 0.0f, static_cast<float>(m_iHeight - 1) / 2.0f);
        m_effectComplete->playAt(m_transRight->transformPoint(centre));
    }
    addScore(m_iTemplateScore);
    // Only the pattern changes; the player goes on from the cookies as they lie.
    randomFlips();
}

bool GameModeFlipFlop::bCompleteMatch() const {
    for (std::size_t i = 0; i < m_arUser.size(); ++i)
        for (std::size_t j = 0; j < m_arUser[i].size(); ++j) {
            const FlipFlopCookie* shown = m_arTemplate[i][j].get();
            const FlipFlopCookie* turned = m_arUser[i][j].get();
            // An empty cell counts as a difference, so a grid with a gap is never complete.
            if (!shown || !turned || shown->m_bUp != turned->m_bUp) return false;
        }
    return true;
}

// --- FlipFlopLayout --------------------------------------------------------------------------

void FlipFlopLayout::Arrangement::visit(FieldVisitor& v) {
    v.field("m_v3Left", m_v3Left);
    v.field("m_v3Right", m_v3Right);
    v.field("m_v2View", m_v2View);
}

void FlipFlopLayout::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_gameMode", m_gameMode);
    v.field("m_cameraFit", m_cameraFit);
    v.field("m_wide", m_wide);
    v.field("m_tall", m_tall);
}

void FlipFlopLayout::layout() {
    const Input& input = world().service<Input>();
    // A square screen counts as wide.
    const Arrangement& a = input.screenHeight() > input.screenWidth() ? m_tall : m_wide;
    if (m_cameraFit) {
        m_cameraFit->m_v2Size = a.m_v2View;
        m_cameraFit->fit(); // now, whichever of the two runs first in the frame
    }
    if (!m_gameMode) return;
    // The cookies are children of the anchors, so moving an anchor takes its whole grid along.
    if (m_gameMode->m_transLeft) m_gameMode->m_transLeft->setPosition(a.m_v3Left);
    if (m_gameMode->m_transRight) m_gameMode->m_transRight->setPosition(a.m_v3Right);
}

} // namespace yb
