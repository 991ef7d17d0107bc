/*
 * Turns a released swipe into a verdict, a score change and the next object. While play runs,
 * gameUpdate hands the horizontal share of a long enough swipe to swipe, which judges it against
 * m_iLastType and m_bFlip and then calls spawnRandom. That call rewrites m_iLastType and
 * m_dizzyCurrent, so the judging has to come first.
 */
#include "minigames/dizzy/dizzy.h"

#include "toolkit/spawning.h"
#include "toolkit/touch_ray.h"

#include <cmath>

namespace yb {

void GameModeDizzy::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_transSpawnPos", m_transSpawnPos);
    v.field("m_arDizzyPrefabs", m_arDizzyPrefabs);
    v.field("m_dizzyCurrent", m_dizzyCurrent);
    v.field("m_fRepeatChance", m_fRepeatChance);
    v.field("m_v3TouchStart", m_v3TouchStart);
    v.field("m_iLastType", m_iLastType);
    v.field("m_iLastIndex", m_iLastIndex);
    v.field("m_bFlip", m_bFlip);
    v.field("m_effectRight", m_effectRight);
    v.field("m_effectWrong", m_effectWrong);
}

void GameModeDizzy::onCreate() {
    GameModeHighscore::onCreate();
    GameObjectExtensions::reportTemplatesWithout<DizzyObject>(*this, "m_arDizzyPrefabs", m_arDizzyPrefabs);
}

void GameModeDizzy::initGame() {
    GameModeHighscore::initGame();
    spawnRandom();
}

void GameModeDizzy::gameUpdate() {
    GameModeHighscore::gameUpdate();
    if (m_eGameMode != GameState::Running) return;
    const auto way = v2SwipeReleased(world(), m_v3TouchStart, m_bTouchOnUi);
    if (way && std::fabs(way->x) > kMinSwipe) swipe(way->x);
}

void GameModeDizzy::swipe(float _fShare) {
    DizzyObject* current = m_dizzyCurrent.get();
    if (!current) return;
    const bool bRight = _fShare > 0.0f;
    // Saved before m_bFlip takes this swipe's way, or the swipe would be judged against itself.
    const bool bWasLeft = m_bFlip;
    const bool bDifferent = m_iLastType != current->m_iDizzyType;
    m_bFlip = !bRight;
    // Another kind inverts the expected way: after a left swipe, a different object swiped right
    // gives false != true, which is correct.
    const bool bCorrect = (bWasLeft ? !bRight : bRight) != bDifferent;
    if (const auto& effect = bCorrect ? m_effectRight : m_effectWrong) effect->play();
    addScore(bCorrect ? 1 : -1);
    current->bMove({_fShare, 0.0f, 0.0f}, true);
    spawnRandom();
}

void GameModeDizzy::spawnRandom() {
    Random& random = world().random();
    const float r = random.range(0.0f, 1.0f);
    // A skipped draw keeps m_iLastIndex, so the same template comes again; a fresh draw can also
    // land on it.
    if (r >= m_fRepeatChance && !m_arDizzyPrefabs.empty())
        m_iLastIndex = random.range(0, static_cast<int>(m_arDizzyPrefabs.size()));
    const DizzyObject* chosen = prefab(static_cast<std::size_t>(m_iLastIndex));
    if (!chosen) return;
    // Read before m_dizzyCurrent is replaced; with no earlier object the new one's own kind is
    // stored, so it counts as the same.
    m_iLastType = m_dizzyCurrent ? m_dizzyCurrent->m_iDizzyType : chosen->m_iDizzyType;
    const Transform* at = m_transSpawnPos ? m_transSpawnPos.get() : m_transThis;
    m_dizzyCurrent = GameObjectExtensions::instantiate(this, chosen, nullptr, at->position(), at->rotation());
}

const DizzyObject* GameModeDizzy::prefab(std::size_t _index) const {
    if (_index >= m_arDizzyPrefabs.size()) return nullptr;
    const auto& tpl = m_arDizzyPrefabs[_index];
    return tpl && tpl->root ? tpl->root->getComponent<DizzyObject>() : nullptr;
}

} // namespace yb
