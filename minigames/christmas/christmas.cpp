/*
 * Keeps a board of random presents, one per slot, and scores taps against a wish copied from one
 * of them. onCreate sizes the per-slot arrays, then initGame fills the slots through generateAll,
 * generateRandom and place before selectNew copies one present to the display point. A press
 * travels from ChristmasObject to clickPresent, which compares make-ups, rebuilds the slot, scores
 * and, on a match, picks the next wish. The slot index ties everything together: positions, bases,
 * roots and make-ups are parallel arrays.
 */
#include "minigames/christmas/christmas.h"

#include "engine/physics/collider.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {

// --- GameModeChristmas -----------------------------------------------------------------------

void GameModeChristmas::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_arTransPositions", m_arTransPositions);
    v.field("m_goChristmasObjectPrefab", m_goChristmasObjectPrefab);
    v.field("m_transAnchorCurrent", m_transAnchorCurrent);
    v.field("m_goSpawnPrefab", m_goSpawnPrefab);
    v.field("m_iReward", m_iReward);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_arRouletteCategories", m_arRouletteCategories);
    v.field("m_effectReward", m_effectReward);
    v.field("m_effectPenalty", m_effectPenalty);
}

void GameModeChristmas::onCreate() {
    GameModeHighscore::onCreate();
    const std::size_t n = m_arTransPositions.size();
    // The three arrays get one entry per slot here and are indexed by slot without further checks,
    // so m_arTransPositions must keep its length afterwards.
    m_arTransBase.assign(n, {});
    m_arGoCurrent.assign(n, {});
    m_arRandomObject.assign(n, {});
    for (auto& category : m_arRouletteCategories)
        if (category) category->shuffle();

    const std::string at = object().path() + ": GameModeChristmas.";
    if (n == 0) logError(at + "m_arTransPositions: no slots");
    if (m_arRouletteCategories.size() > kCategories)
        logError(fmt::format("{}m_arRouletteCategories: {} categories, at most {} are built", at,
                             m_arRouletteCategories.size(), kCategories));
    if (!m_goSpawnPrefab || !m_goSpawnPrefab->root || !m_goSpawnPrefab->root->getComponent<SpawnObject>())
        logError(at + "m_goSpawnPrefab: not a template with a SpawnObject");
    if (!m_goChristmasObjectPrefab || !m_goChristmasObjectPrefab->root ||
        !m_goChristmasObjectPrefab->root->getComponent<ChristmasObject>())
        logError(at + "m_goChristmasObjectPrefab: not a template with a ChristmasObject");
    if (!m_transAnchorCurrent) logError(at + "m_transAnchorCurrent: no display point");
}

void GameModeChristmas::initGame() {
    GameModeHighscore::initGame();
    // The presents have to exist first, because selectNew copies one of them.
    generateAll();
    selectNew();
}

void GameModeChristmas::generateAll() {
    // One call per slot gives each slot its own draws. A single call with all slots would make
    // every present alike, since generateRandom shares its draws.
    for (int p = 0; p < static_cast<int>(m_arTransPositions.size()); ++p)
        generateRandom({p});
}

void GameModeChristmas::generateRandom(const std::vector<int>& _iPositions) {
    const SpawnObject* prefab = m_goSpawnPrefab && m_goSpawnPrefab->root
                                    ? m_goSpawnPrefab->root->getComponent<SpawnObject>()
                                    : nullptr;
    for (int p : _iPositions) {
        // Clearing the make-up leaves 0 for categories that are not built, so those entries
        // compare equal in Equals.
        m_arRandomObject[p] = {};
        m_arGoCurrent[p] = nullptr;
        if (!prefab || !m_arTransPositions[p]) continue;
        SpawnObject& root = world().instantiate(*prefab);
        root.object().setName(std::to_string(p));
        root.object().transform().setPosition(m_arTransPositions[p]->position());
        m_arGoCurrent[p] = &root;
    }
    // Counting up from category 0 matters: place stores that part as the slot's base and hands it
    // to the later categories.
    for (int i = 0; i < iCategories(); ++i) {
        RouletteCategory* category = m_arRouletteCategories[i].get();
        if (!category) continue;
        const int a = category->iRandom();
        for (int p : _iPositions)
            place(p, *category, i, a);
    }
    // A new present pops up once it is whole: its parts are children of the root by now.
    for (int p : _iPositions)
        if (m_arGoCurrent[p]) m_arGoCurrent[p]->spawnEffect();
}

void GameModeChristmas::place(int _iPos, RouletteCategory& _category, int _iCategory, int _iMember) {
    // The make-up is recorded even if no part can be cloned below, so matching does not depend on
    // the visible parts.
    m_arRandomObject[_iPos].m_arIStyle[_iCategory] = _iMember;
    const Transform* slot = m_arTransPositions[_iPos].get();
    if (!slot) return;
    Transform* base = _iCategory == 0 ? nullptr : m_arTransBase[_iPos].get();
    SceneObject* part = _category.cloneMember(_iMember, slot->position(), slot->rotation(), base);
    if (!part) return;
    if (_iCategory == 0) {
        m_arTransBase[_iPos] = &part->transform();
        const auto* tappable = m_goChristmasObjectPrefab && m_goChristmasObjectPrefab->root
                                   ? m_goChristmasObjectPrefab->root->getComponent<ChristmasObject>()
                                   : nullptr;
        if (tappable) {
            ChristmasObject& touch = world().instantiate(*tappable);
            Transform& t = touch.object().transform();
            t.setPosition(part->transform().position());
            t.setRotation(part->transform().rotation());
            // The touch part must know its mode and slot before it is pressed; clickPresent gets
            // nothing but this index.
            touch.init(this, _iPos);
            t.setParent(&part->transform(), true);
            // Set after parenting, so the scale of one is relative to the part and the touch area
            // follows the part's size.
            t.setLocalScale(glm::vec3(1.0f));
        }
    }
    if (m_arGoCurrent[_iPos]) part->transform().setParent(&m_arGoCurrent[_iPos]->object().transform(), true);
}

void GameModeChristmas::selectNew() {
    // The old wish goes first; at the first call there is none.
    if (m_goCurrent) world().destroy(m_goCurrent->object());
    m_goCurrent = nullptr;
    if (m_arGoCurrent.empty()) return;
    const int a = world().random().range(0, static_cast<int>(m_arGoCurrent.size()));
    // The make-up is taken before the early return below, so the wish can still be matched when it
    // cannot be shown.
    m_objectCurrent = m_arRandomObject[a];
    if (!m_arGoCurrent[a] || !m_transAnchorCurrent) return;
    SpawnObject& shown = world().instantiate(*m_arGoCurrent[a]);
    shown.object().transform().setPosition(m_transAnchorCurrent->position());
    // The copy brings along the touch part's collider; switched off, it cannot be tapped as if it
    // were the present on the board.
    if (auto* collider = shown.object().getComponentInChildren<Collider>()) collider->setEnabled(false);
    shown.spawnEffect();
    m_goCurrent = &shown;
}

void GameModeChristmas::clickPresent(int _iPos) {
    if (_iPos < 0 || _iPos >= static_cast<int>(m_arGoCurrent.size())) return;
    // Judged before generateRandom overwrites this slot's make-up.
    const bool match = m_arRandomObject[_iPos].Equals(m_objectCurrent);
    // Destroyed before the rebuild, which clears the reference to the old root.
    if (m_arGoCurrent[_iPos]) world().destroy(m_arGoCurrent[_iPos]->object());
    generateRandom({_iPos});
    if (match) {
        addScore(m_iReward);
        play(m_effectReward, _iPos);
        selectNew();
    } else {
        // The penalty is added, not subtracted, so it must be negative to cost points: with -3, a
        // score of 5 becomes 2.
        addScore(m_iPenalty);
        play(m_effectPenalty, _iPos);
    }
}

int GameModeChristmas::iCategories() const {
    // Caps the count at the length of m_arIStyle: with four categories listed this gives 3, and
    // the fourth is never drawn.
    return std::min(static_cast<int>(m_arRouletteCategories.size()), kCategories);
}

void GameModeChristmas::play(const Ref<SpecialEffect>& _effect, int _iPos) const {
    if (!_effect || !m_arTransPositions[_iPos]) return;
    Transform& t = _effect->object().transform();
    const glm::vec3 to = m_arTransPositions[_iPos]->position();
    t.setPosition({to.x, t.position().y, t.position().z}); // the effect keeps its height and depth
    _effect->play();
}

// --- ChristmasObject -------------------------------------------------------------------------

void ChristmasObject::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_gameMode", m_gameMode);
    v.field("m_iPosition", m_iPosition);
}

void ChristmasObject::init(GameModeChristmas* _gameMode, int _iPos) {
    m_gameMode = _gameMode;
    m_iPosition = _iPos;
}

void ChristmasObject::onPressed() {
    GameModeChristmas* mode = m_gameMode.get();
    if (!mode || mode->eGameMode() != GameState::Running) return;
    mode->clickPresent(m_iPosition);
}

} // namespace yb
