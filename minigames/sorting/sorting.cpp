/*
 * Runs the swipe-and-sort round. Each frame of play gameUpdate turns a released swipe into a push
 * on the waiting object, and a push that takes brings the next object at once. The pushed one
 * slides on by itself until a SortingBox trigger scores and destroys it. The two classes meet only
 * through the current game mode and the kind number on the object.
 */
#include "minigames/sorting/sorting.h"

#include "engine/physics.h"
#include "toolkit/spawning.h"
#include "toolkit/touch_ray.h"

namespace yb {

// --- GameModeSorting ---------------------------------------------------------------------------

void GameModeSorting::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_arPrefabs", m_arPrefabs);
    v.field("m_dizzyCurrent", m_dizzyCurrent);
    v.field("m_v3TouchStart", m_v3TouchStart);
    v.field("m_effectSlide", m_effectSlide);
}

void GameModeSorting::onCreate() {
    GameModeHighscore::onCreate();
    GameObjectExtensions::reportTemplatesWithout<DizzyObject>(*this, "m_arPrefabs", m_arPrefabs);
}

void GameModeSorting::initGame() {
    GameModeHighscore::initGame();
    nextObject();
}

void GameModeSorting::gameUpdate() {
    GameModeHighscore::gameUpdate();
    if (m_eGameMode != GameState::Running) return;
    // Where the press began and whether it hit a widget are kept between frames in these two
    // members.
    if (const auto way = v2SwipeReleased(world(), m_v3TouchStart, m_bTouchOnUi)) swipe(*way);
    // A held swipe carried out takes the waiting object away unseen here: the spot must not
    // stay empty for the rest of the game.
    if (!m_dizzyCurrent) nextObject();
}

void GameModeSorting::swipe(glm::vec2 _v2Share) {
    DizzyObject* current = m_dizzyCurrent.get();
    // A refused move keeps the same object waiting.
    if (!current || !current->bMove({_v2Share, 0.0f}, true)) return;
    if (m_effectSlide) m_effectSlide->playAt(current->transform().position());
    nextObject();
}

void GameModeSorting::nextObject() {
    if (m_arPrefabs.empty()) return;
    // The upper bound is exclusive: four templates give 0 to 3.
    const auto index = static_cast<std::size_t>(world().random().range(0, static_cast<int>(m_arPrefabs.size())));
    const DizzyObject* chosen = GameObjectExtensions::rootComponent<DizzyObject>(m_arPrefabs[index]);
    if (!chosen) return;
    const Transform& at = chosen->transform();
    m_dizzyCurrent = GameObjectExtensions::instantiate(this, chosen, nullptr, at.position(), at.rotation());
}

// --- SortingBox --------------------------------------------------------------------------------

void SortingBox::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_iType", m_iType);
    v.field("m_iScore", m_iScore);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_effectScore", m_effectScore);
    v.field("m_effectPenalty", m_effectPenalty);
}

void SortingBox::onTriggerEnter(Collider& _other) {
    SceneObject& entering = _other.object();
    const auto* piece = entering.getComponent<DizzyObject>();
    if (!piece) return;
    const bool bRight = piece->m_iDizzyType == m_iType;
    if (const auto& effect = bRight ? m_effectScore : m_effectPenalty) effect->playAt(entering.transform().position());
    if (auto* mode = GameMode::current<GameModeHighscore>()) mode->addScore(bRight ? m_iScore : m_iPenalty);
    // If this was still the waiting object, m_dizzyCurrent empties and gameUpdate brings another.
    world().destroy(entering);
}

} // namespace yb
