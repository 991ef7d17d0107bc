/*
 * Draws a target figure, lets taps build a copy of it category by category, scores the stops and
 * starts over with a new target. initGame draws the first target; after that nextCategoryObject
 * turns the visible member on a timer, while gameUpdate passes taps to nextCategory, which judges
 * the member and moves on. The target and the roulette index the same shuffled order, so comparing
 * m_iCategoryObject with m_arITemplate decides a match, and a category may be reshuffled only when
 * a new target is drawn. Parts are borrowed from their categories and go back through giveBack.
 */
#include "minigames/roulette/roulette.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {

// --- GameModeRoulette ------------------------------------------------------------------------

void GameModeRoulette::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_transPositionTemplate", m_transPositionTemplate);
    v.field("m_transPositionRoulette", m_transPositionRoulette);
    v.field("m_iSingleScore", m_iSingleScore);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_iCompleteScore", m_iCompleteScore);
    v.field("m_arRouletteCategories", m_arRouletteCategories);
    v.field("m_animCurveRouletteSpeed", m_animCurveRouletteSpeed);
    v.field("m_fRouletteMinStepTime", m_fRouletteMinStepTime);
    v.field("m_fRouletteMaxStepTime", m_fRouletteMaxStepTime);
    v.field("m_fRouletteSlowDownTime", m_fRouletteSlowDownTime);
    v.field("m_effectMatch", m_effectMatch);
    v.field("m_effectMiss", m_effectMiss);
    v.field("m_effectComplete", m_effectComplete);
    v.field("m_audioStep", m_audioStep);
}

void GameModeRoulette::onCreate() {
    GameModeHighscore::onCreate();
    const std::string at = object().path() + ": GameModeRoulette.";
    if (!m_transPositionTemplate) logError(at + "m_transPositionTemplate: no placement point");
    if (!m_transPositionRoulette) logError(at + "m_transPositionRoulette: no placement point");
    if (m_arRouletteCategories.size() != kCategories)
        logError(fmt::format("{}m_arRouletteCategories: {} categories, the game builds exactly {}", at,
                             m_arRouletteCategories.size(), kCategories));
}

void GameModeRoulette::initGame() {
    GameModeHighscore::initGame();
    // A member shows at most twice at once: in the target, and in the roulette or the copy.
    for (int i = 0; i < iCategories(); ++i)
        if (RouletteCategory* cat = category(i)) cat->prepareParts(2);
    generateTemplate();
}

void GameModeRoulette::gameUpdate() {
    GameModeHighscore::gameUpdate();
    if (m_eGameMode != GameState::Running) return; // the time ran out this frame
    if (world().service<Input>().pointerPressed() && !uiHoldsPointer(world())) nextCategory();
}

void GameModeRoulette::generateTemplate() {
    m_arITemplate.assign(iCategories(), 0);
    for (int i = 0; i < iCategories(); ++i) {
        RouletteCategory* cat = category(i);
        if (!cat) continue;
        // Shuffle first: the drawn index is a place in the new order, and startCategory clones by
        // the same places.
        cat->shuffle();
        m_arITemplate[i] = cat->iRandom();
        if (!m_transPositionTemplate) continue;
        SceneObject* part = clonePart(i, m_arITemplate[i], *m_transPositionTemplate, m_transTemplateBase.get());
        if (!part) continue;
        if (i == 0) m_transTemplateBase = &part->transform();
        m_liGoTemplate.emplace_back(part);
    }
    startCategory(true);
}

void GameModeRoulette::startCategory(bool _bStart) {
    // m_iCategoryObject still names the stopped member here, so this loop must run before the new
    // draw below. With _bStart no part is kept, as there is no copy to add to yet.
    for (int i = 0; i < static_cast<int>(m_liGoCurrentCategory.size()); ++i) {
        SceneObject* part = m_liGoCurrentCategory[i].get();
        if (!part) continue;
        if (!_bStart && i == m_iCategoryObject)
            m_liGoCopy.emplace_back(part);
        else
            giveBack(*part);
    }
    m_liGoCurrentCategory.clear();
    m_fRouletteStartTime = static_cast<float>(world().time().time);
    RouletteCategory* cat = category(m_iCategory);
    if (!cat || !m_transPositionRoulette) return;
    for (int k = 0; k < cat->iCount(); ++k) {
        SceneObject* part = clonePart(m_iCategory, k, *m_transPositionRoulette, m_transCopyBase.get());
        if (part) part->setActive(false);
        // Stored even when null, so position k in the list stays shuffled index k.
        m_liGoCurrentCategory.emplace_back(part);
    }
    m_iCategoryObject = world().random().range(0, static_cast<int>(m_liGoCurrentCategory.size()));
    show(m_iCategoryObject, true);
    startRoutine(nextCategoryObject());
}

float GameModeRoulette::fStepTime() const {
    const float since = static_cast<float>(world().time().time) - m_fRouletteStartTime;
    // With the default fields, 2.5 s of 5 gives f = 0.5, the curve eases to 0.55 and the step is
    // 0.2 + 0.8 * 0.55 = 0.64 s. A slow-down time of zero or less skips the division and reads the
    // curve at its end.
    const float f = m_fRouletteSlowDownTime > 0.0f ? since / m_fRouletteSlowDownTime : 1.0f;
    const float c = std::clamp(m_animCurveRouletteSpeed.evaluate(f), 0.0f, 1.0f);
    return m_fRouletteMinStepTime + (m_fRouletteMaxStepTime - m_fRouletteMinStepTime) * c;
}

Routine GameModeRoulette::nextCategoryObject() {
    // The step time is read once, as the wait begins, so a member keeps the duration of the moment
    // it appeared.
    co_await wait::seconds(fStepTime());
    const int n = static_cast<int>(m_liGoCurrentCategory.size());
    if (n == 0) co_return; // a category without members has nothing to turn
    show(m_iCategoryObject, false);
    m_iCategoryObject = (m_iCategoryObject + 1) % n;
    show(m_iCategoryObject, true);
    if (m_audioStep) m_audioStep->playOneShot(m_audioStep->clip());
    // One run makes one step and starts the next, a chain that goes on until nextCategory stops
    // all routines.
    startRoutine(nextCategoryObject());
}

void GameModeRoulette::nextCategory() {
    // Ends the pending step first; otherwise the old chain would go on beside the one
    // startCategory starts, and the members would change too often.
    stopAllRoutines();
    if (m_iCategory < static_cast<int>(m_arITemplate.size()) && m_iCategoryObject == m_arITemplate[m_iCategory]) {
        objectMatch();
    } else {
        addScore(m_iPenalty);
        if (m_effectMiss) m_effectMiss->play();
    }
    // The first stopped part sets the scale for the later ones. It is taken before m_iCategory
    // advances and startCategory empties the list.
    if (m_iCategory == 0 && m_iCategoryObject < static_cast<int>(m_liGoCurrentCategory.size()))
        m_transCopyBase = m_liGoCurrentCategory[m_iCategoryObject]
                              ? &m_liGoCurrentCategory[m_iCategoryObject]->transform()
                              : nullptr;
    ++m_iCategory;
    if (m_iCategory < iCategories()) {
        startCategory(false);
        return;
    }
    m_iCategory = 0;
    // The order matters: clearCopy still needs the last category's list, which startCategory
    // empties at the end of generateTemplate.
    clearCopy();
    clearTemplate();
    generateTemplate();
}

void GameModeRoulette::objectMatch() {
    m_arBMatch[m_iCategory] = true;
    addScore(m_iSingleScore);
    if (m_effectMatch) m_effectMatch->play();
}

void GameModeRoulette::clearCopy() {
    // All four flags count, even with fewer categories set: with three, the fourth stays false and
    // no bonus is paid.
    const bool all = std::all_of(m_arBMatch.begin(), m_arBMatch.end(), [](bool b) { return b; });
    m_arBMatch.fill(false);
    if (all) {
        addScore(m_iCompleteScore);
        if (m_effectComplete) m_effectComplete->play();
    }
    // The last stopped part never moved to m_liGoCopy, so it goes back from here. Its slot is
    // emptied so that startCategory does not give it back twice.
    if (m_iCategoryObject < static_cast<int>(m_liGoCurrentCategory.size())) {
        Ref<SceneObject>& chosen = m_liGoCurrentCategory[m_iCategoryObject];
        if (chosen) giveBack(*chosen);
        chosen = nullptr; // gone with the copy, not with the rest of its category
    }
    giveBackAll(m_liGoCopy);
    m_transCopyBase = nullptr;
}

void GameModeRoulette::clearTemplate() {
    giveBackAll(m_liGoTemplate);
    m_transTemplateBase = nullptr;
}

int GameModeRoulette::iCategories() const {
    // Capped so that an index stays inside m_arBMatch: five configured categories give 4, three
    // give 3.
    return std::min(static_cast<int>(m_arRouletteCategories.size()), kCategories);
}

RouletteCategory* GameModeRoulette::category(int _iIndex) const {
    return _iIndex < iCategories() ? m_arRouletteCategories[_iIndex].get() : nullptr;
}

SceneObject* GameModeRoulette::clonePart(int _iCategory, int _iMember, const Transform& _at, Transform* _transBase) const {
    RouletteCategory* cat = category(_iCategory);
    if (!cat) return nullptr;
    return cat->cloneMember(_iMember, _at.position(), _at.rotation(), _iCategory == 0 ? nullptr : _transBase);
}

void GameModeRoulette::show(int _iIndex, bool _bShow) {
    if (_iIndex < static_cast<int>(m_liGoCurrentCategory.size()))
        if (SceneObject* part = m_liGoCurrentCategory[_iIndex].get()) part->setActive(_bShow);
}

void GameModeRoulette::giveBack(SceneObject& _part) {
    for (int i = 0; i < iCategories(); ++i)
        if (RouletteCategory* cat = category(i); cat && cat->giveBack(_part)) return;
    world().destroy(_part); // its category is gone
}

void GameModeRoulette::giveBackAll(std::vector<Ref<SceneObject>>& _li) {
    for (auto& part : _li)
        if (part) giveBack(*part);
    _li.clear();
}

} // namespace yb
