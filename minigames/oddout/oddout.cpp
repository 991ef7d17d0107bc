/*
 * Turns each press into a score change and a fresh row. The start draws a row, a press becomes a
 * place by its screen x, that place is compared with the odd one, and the row is then destroyed
 * and drawn anew. The common figure has to be drawn before the odd one, because it writes
 * m_arITemplate, which the odd figure's draw reads. The holders and bases are indexed by place and
 * sized once at creation, so the number of places must stay fixed afterwards. The layout moves
 * places and standing holders by one shift, which keeps figures over the strips that judge taps.
 */
#include "minigames/oddout/oddout.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace yb {

// --- GameModeOddOut --------------------------------------------------------------------------

void GameModeOddOut::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_arTransPositions", m_arTransPositions);
    v.field("m_iSingleScore", m_iSingleScore);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_arRouletteCategories", m_arRouletteCategories);
    v.field("m_arIThreshold", m_arIThreshold);
    v.field("m_effectRight", m_effectRight);
    v.field("m_effectWrong", m_effectWrong);
    v.field("m_fPopTime", m_fPopTime);
    v.field("m_acPop", m_acPop);
}

// Bad scene values are logged and creation goes on, so the later steps guard against null places,
// null categories and empty lists themselves.
void GameModeOddOut::onCreate() {
    GameModeHighscore::onCreate();
    const auto where = [this](std::string_view field) { return fmt::format("{}: GameModeOddOut.{}", object().path(), field); };
    // Without places there is no row to draw and no strip to tap; without categories every
    // figure would be empty.
    if (m_arTransPositions.empty()) logError(where("m_arTransPositions") + ": no places");
    for (std::size_t p = 0; p < m_arTransPositions.size(); ++p)
        if (!m_arTransPositions[p]) logError(where(fmt::format("m_arTransPositions[{}]", p)) + ": no place");
    if (m_arRouletteCategories.empty()) logError(where("m_arRouletteCategories") + ": no categories");
    if (m_arIThreshold.size() != m_arRouletteCategories.size())
        logError(where("m_arIThreshold") + fmt::format(": {} entries for {} categories", m_arIThreshold.size(),
                                                       m_arRouletteCategories.size()));
    // generateRandom indexes these arrays by place without growing them, so they need their full
    // size before the first row.
    m_arTransBase.assign(m_arTransPositions.size(), {});
    m_arGoCurrent.assign(m_arTransPositions.size(), {});
    m_arITemplate.assign(m_arRouletteCategories.size(), 0);
    for (std::size_t i = 0; i < m_arRouletteCategories.size(); ++i) {
        if (!m_arRouletteCategories[i]) {
            logError(where(fmt::format("m_arRouletteCategories[{}]", i)) + ": no category");
            continue;
        }
        m_arRouletteCategories[i]->shuffle();
    }
}

void GameModeOddOut::initGame() {
    GameModeHighscore::initGame();
    generateTemplate();
}

void GameModeOddOut::gameUpdate() {
    GameModeHighscore::gameUpdate();
    // The frame that ran out the time has already taken the result; a tap in it would change
    // the shown score after the registered one.
    if (m_eGameMode != GameState::Running) return;
    const Input& input = world().service<Input>();
    if (!input.pointerPressed() || uiHoldsPointer(world())) return;
    judge(iPlaceAt(input.pointerPosition().x));
}

// The position is scaled to strips and floored. With 1280 pixels and 4 places, x 319.9 gives
// 0.9997 and so place 0, x 320 gives place 1, and x 1280 gives 4, which the clamp brings back to
// 3.
int GameModeOddOut::iPlaceAt(float _fScreenX) const {
    const float width = static_cast<float>(world().service<Input>().screenWidth());
    // Avoids a division by zero, and a clamp whose upper bound of -1 would lie below its lower
    // bound.
    if (width <= 0.0f || iPlaces() == 0) return 0;
    // The right edge itself belongs to the last strip.
    return std::clamp(static_cast<int>(std::floor(_fScreenX / width * static_cast<float>(iPlaces()))), 0, iPlaces() - 1);
}

void GameModeOddOut::judge(int _iPlace) {
    if (iPlaces() == 0) return;
    // Decided before the redraw, which overwrites m_iOdd.
    const bool right = _iPlace == m_iOdd;
    playEffect(right ? m_effectRight : m_effectWrong, _iPlace);
    // The score changes before the new row is drawn because bLocked reads it: with a threshold of
    // 4, a right tap at score 4 makes 5, and the very next row already has that category locked.
    addScore(right ? m_iSingleScore : m_iPenalty);
    clearTemplate();
    generateTemplate();
}

void GameModeOddOut::playEffect(const Ref<SpecialEffect>& _effect, int _iPlace) {
    // The index is not checked, so judge needs a place from 0 to iPlaces() - 1, as iPlaceAt
    // returns.
    const auto& place = m_arTransPositions[static_cast<std::size_t>(_iPlace)];
    if (_effect && place) _effect->playAt(place->position());
}

void GameModeOddOut::generateTemplate() {
    if (iPlaces() == 0) return;
    m_iOdd = world().random().range(0, iPlaces());
    std::vector<int> common;
    for (int p = 0; p < iPlaces(); ++p)
        if (p != m_iOdd) common.push_back(p);
    // This call fills m_arITemplate even when the list is empty, as with a single place, so the
    // odd figure still has something to be compared with.
    generateRandom(false, common);
    generateRandom(true, {m_iOdd});
}

// The holders are made first, so that each category can then hang its part under them; parts thus
// end up in category order.
void GameModeOddOut::generateRandom(bool _bOdd, const std::vector<int>& _iPositions) {
    for (int p : _iPositions) {
        SceneObject& holder = world().createObject(fmt::format("{}", p));
        if (const auto& place = m_arTransPositions[static_cast<std::size_t>(p)])
            holder.transform().setPosition(place->position());
        m_arGoCurrent[static_cast<std::size_t>(p)] = &holder;
    }
    bool differs = false;
    for (std::size_t i = 0; i < m_arRouletteCategories.size(); ++i) {
        RouletteCategory* category = m_arRouletteCategories[i].get();
        if (!category || category->iCount() == 0) continue;
        // Drawn once per category and call, outside the loop over places, which is what makes the
        // common figures alike.
        int k = category->iRandom();
        if (!_bOdd) m_arITemplate[i] = k;
        else k = iOddMember(static_cast<int>(i), k, differs);
        for (int p : _iPositions) {
            const auto& place = m_arTransPositions[static_cast<std::size_t>(p)];
            SceneObject* holder = m_arGoCurrent[static_cast<std::size_t>(p)].get();
            if (!place || !holder) continue;
            Ref<Transform>& base = m_arTransBase[static_cast<std::size_t>(p)];
            // The first category's part becomes the base handed to the later ones. If category 0
            // is skipped, the base stays null and the later parts are cloned without one.
            SceneObject* part = category->cloneMember(k, place->position(), place->rotation(), i == 0 ? nullptr : base.get());
            if (!part) continue;
            if (i == 0) base = &part->transform();
            part->transform().setParent(&holder->transform(), true);
        }
    }
    for (int p : _iPositions)
        if (SceneObject* holder = m_arGoCurrent[static_cast<std::size_t>(p)].get()) pop(*holder);
}

void GameModeOddOut::pop(SceneObject& _holder) const {
    if (m_fPopTime <= 0.0f) return;
    // Added once the figure stands at full size, so its parts keep their sizes under the holder.
    auto& tween = _holder.addComponent<TweenScale>();
    tween.from = glm::vec3(0.75f);
    tween.to = glm::vec3(1.0f);
    tween.m_fDuration = m_fPopTime;
    tween.m_acCurve = m_acPop;
    // Puts the holder at its starting scale at once, so the new figure is not shown at full size
    // before it grows.
    tween.resetToBeginning();
    tween.playForward();
}

int GameModeOddOut::iOddMember(int _iCategory, int _iDrawn, bool& _bDiffers) {
    const int common = m_arITemplate[static_cast<std::size_t>(_iCategory)];
    // A locked category leaves _bDiffers alone, so the duty to differ passes on to the next
    // unlocked one.
    if (bLocked(_iCategory)) return common;
    // Once a difference exists, a draw equal to the common member is kept too.
    if (_iDrawn != common || _bDiffers) {
        _bDiffers = true;
        return _iDrawn;
    }
    // The draw hit the common member and nothing differs yet: step to another member. A
    // category of one member has no other one and cannot make the difference.
    const int count = m_arRouletteCategories[static_cast<std::size_t>(_iCategory)]->iCount();
    // An offset from 1 to count - 1 cannot land on the drawn member again: with 3 members and a
    // draw of 2, the offsets 1 and 2 give 0 and 1.
    return (_iDrawn + world().random().range(1, count)) % count;
}

// Reads the current score, so a lock can open again: above a threshold of 4 at score 5, a penalty
// of -3 leads to 2 and the category is unlocked for the next row.
bool GameModeOddOut::bLocked(int _iCategory) const {
    const auto i = static_cast<std::size_t>(_iCategory);
    return i < m_arIThreshold.size() && m_iScore > m_arIThreshold[i];
}

void GameModeOddOut::clearTemplate() {
    for (auto& holder : m_arGoCurrent) {
        if (holder) world().destroy(*holder);
        holder = {};
    }
    for (auto& base : m_arTransBase)
        base = {};
}

// --- OddOutLayout ----------------------------------------------------------------------------

void OddOutLayout::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_gameMode", m_gameMode);
}

// Each place is aimed at a centre computed from its index and the current width, not from earlier
// shifts, so running this every frame does not add up to a drift.
void OddOutLayout::layout() {
    if (!m_cam || !m_gameMode) return;
    const int n = m_gameMode->iPlaces();
    const auto& holders = m_gameMode->m_arGoCurrent; // sized by the game mode's creation step
    const float width = static_cast<float>(world().service<Input>().screenWidth());
    for (int p = 0; p < n; ++p) {
        Transform* place = m_gameMode->m_arTransPositions[static_cast<std::size_t>(p)].get();
        if (!place) continue;
        glm::vec3 screen = m_cam->worldToScreenPoint(place->position());
        // Only x is replaced, so height and depth stay as projected. On a 720 pixel screen with 4
        // places, place 1 goes to 1.5 * 720 / 4 = 270.
        screen.x = (static_cast<float>(p) + 0.5f) * width / static_cast<float>(n);
        // Taken before the place moves, since the holder needs the same shift afterwards.
        const glm::vec3 shift = m_cam->screenToWorldPoint(screen) - place->position();
        place->translate(shift);
        // Before the first row the entries are empty, and then only the place moves.
        if (static_cast<std::size_t>(p) < holders.size() && holders[static_cast<std::size_t>(p)])
            holders[static_cast<std::size_t>(p)]->transform().translate(shift);
    }
}

} // namespace yb
