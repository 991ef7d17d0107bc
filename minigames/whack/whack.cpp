/*
 * Runs waves of objects on a board of fields and turns taps into score. The game mode picks
 * entries of m_liFieldsFree and has each field place a pooled clone, whose stay the field then
 * times. A clone leaves either by a tap or by sinking back, each with its own score, and both ways
 * lead to WhackField::clear, which hands the field back to the list. Fields and objects reach the
 * mode through GameMode::current, so without a current Whack mode scores and freed fields are
 * dropped.
 */
#include "minigames/whack/whack.h"

#include "toolkit/touch_ray.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {
namespace {

void addScore(int _iValue) {
    if (auto* mode = GameMode::current<GameModeWhack>()) mode->addScore(_iValue);
}

} // namespace

// --- WhackSpawnable --------------------------------------------------------------------------

void WhackSpawnable::visit(FieldVisitor& v) {
    Spawnable::visit(v);
    v.field("m_iScoreWhack", m_iScoreWhack);
    v.field("m_iScoreNoWhack", m_iScoreNoWhack);
    v.field("m_whackField", m_whackField);
    v.field("m_specialEffect", m_specialEffect);
}

void WhackSpawnable::whack() {
    SpecialEffect* effect = m_specialEffect.get();
    if (effect) effect->playInPlace([this] { remove(object()); });
    addScore(m_iScoreWhack);
    // Empties the field at once, so a further tap on it while the effect still plays costs the
    // penalty instead of scoring the object again.
    if (m_whackField) m_whackField->clear();
    if (effect)
        hideAllBut(effect->object());
    else
        remove(object());
}

// Looks at direct children only: one that has _kept beneath it stays active with its whole branch.
void WhackSpawnable::hideAllBut(const SceneObject& _kept) {
    stopAllRoutines(); // a running appearance or disappearance ends here, unscored
    for (auto& child : object().children())
        if (!_kept.transform().isChildOf(child->transform())) child->setActive(false);
}

void WhackSpawnable::despawnCallback() {
    addScore(m_iScoreNoWhack);
    Spawnable::despawnCallback();
}

// --- WhackField ------------------------------------------------------------------------------

void WhackField::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_iHitClearFieldPenalty", m_iHitClearFieldPenalty);
    v.field("m_wackable", m_wackable);
    v.field("m_transSpawnPosition", m_transSpawnPosition);
}

void WhackField::spawnObj(const std::shared_ptr<Pool>& _pool, float _fShowForSeconds) {
    const Transform& at = m_transSpawnPosition ? *m_transSpawnPosition : object().transform();
    // The identity rotation means the clone takes the position of the spawn point but not its
    // turn.
    auto* clone = Spawnable::spawnInstance<WhackSpawnable>(_pool, at.position(), glm::quat(1, 0, 0, 0), nullptr);
    m_wackable = clone;
    if (clone) clone->setWhackField(this);
    startRoutine(clearAfter(_fShowForSeconds));
}

Routine WhackField::clearAfter(float _fSeconds) {
    co_await wait::seconds(_fSeconds);
    // m_wackable stays set while the object sinks, so a tap in that time still hits it; the field
    // is freed only by the callback at the end.
    if (m_wackable) m_wackable->despawn(true, [this] { clear(); });
}

void WhackField::clear() {
    // After a tap the stay timer may still be waiting and would send off the next object too
    // early: tapped at 0.4 s of a 3 s stay and refilled at 1 s, the field would lose its new
    // object after 2 s.
    stopAllRoutines();
    m_wackable = nullptr; // a clone given back to its pool still answers its handle
    if (auto* mode = GameMode::current<GameModeWhack>()) mode->clearField(*this);
}

void WhackField::whack() {
    if (m_wackable)
        m_wackable->whack();
    else
        addScore(m_iHitClearFieldPenalty);
}

// --- GameModeWhack ---------------------------------------------------------------------------

void GameModeWhack::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_arFields", m_arFields);
    v.field("m_liFieldsFree", m_liFieldsFree);
    v.field("m_spawnableGood", m_spawnableGood);
    v.field("m_spawnableBad", m_spawnableBad);
    v.field("m_fChanceBadMin", m_fChanceBadMin);
    v.field("m_fChanceBadMax", m_fChanceBadMax);
    v.field("m_fMinShowTime", m_fMinShowTime);
    v.field("m_fMaxShowTime", m_fMaxShowTime);
    v.field("m_fChanceBadCurrent", m_fChanceBadCurrent);
    v.field("m_animCurveSpawnRate", m_animCurveSpawnRate);
    v.field("m_fMaxSpawnDelay", m_fMaxSpawnDelay);
    v.field("m_fMinSpawnDelay", m_fMinSpawnDelay);
}

void GameModeWhack::onCreate() {
    GameModeHighscore::onCreate();
    for (auto& field : m_arFields)
        m_liFieldsFree.push_back(field);
    m_poolGood = makePool(m_spawnableGood);
    m_poolBad = makePool(m_spawnableBad);
}

void GameModeWhack::initGame() {
    GameModeHighscore::initGame();
    startRoutine(spawnNext());
}

void GameModeWhack::gameUpdate() {
    GameModeHighscore::gameUpdate();
    // The clamp keeps the chance between its two ends. Halfway through the round the defaults give
    // 0.1 + 0.3 * 0.5 = 0.25.
    const float f = std::clamp(fRelativeTime(), 0.0f, 1.0f);
    m_fChanceBadCurrent = m_fChanceBadMin + (m_fChanceBadMax - m_fChanceBadMin) * f;
}

float GameModeWhack::fSpawnDelay() const {
    // The curve's result is clamped, so a curve that overshoots cannot push the wait past either
    // end; a blend of 0.5 gives 1.5 s with the defaults.
    const float c = std::clamp(m_animCurveSpawnRate.evaluate(fRelativeTime()), 0.0f, 1.0f);
    return m_fMaxSpawnDelay + (m_fMinSpawnDelay - m_fMaxSpawnDelay) * c;
}

Routine GameModeWhack::spawnNext() {
    spawnRandom();
    co_await wait::seconds(fSpawnDelay());
    // Each sequence starts its successor as its last step, so stopping this mode's routines during
    // the wait ends the waves.
    startRoutine(spawnNext());
}

void GameModeWhack::spawnRandom() {
    Random& random = world().random();
    // The integer range leaves out its upper end: one to three here, and a valid index in the draw
    // below.
    const int n = random.range(1, 4);
    for (int k = 0; k < n; ++k) {
        if (m_liFieldsFree.empty()) continue;
        // Index, chance and stay are drawn in this fixed order before any is used. An added or
        // moved draw changes every later one for a given seed.
        const int i = random.range(0, static_cast<int>(m_liFieldsFree.size()));
        const float r = random.range(0.0f, 1.0f);
        const float t = random.range(m_fMinShowTime, m_fMaxShowTime);
        // The comparison is strict, so a chance of 0 never picks the bad pool.
        const auto& pool = r < m_fChanceBadCurrent ? m_poolBad : m_poolGood;
        logLine(fmt::format("{}/{}", i, m_liFieldsFree.size()));
        if (WhackField* field = m_liFieldsFree[i].get(); field && pool) field->spawnObj(pool, t);
        // Taking the field off the list keeps later picks of the same wave from choosing it again.
        m_liFieldsFree.erase(m_liFieldsFree.begin() + i);
    }
}

void GameModeWhack::clearField(WhackField& _field) {
    m_liFieldsFree.emplace_back(&_field);
}

std::shared_ptr<Pool> GameModeWhack::makePool(const Res<Template>& _tpl) {
    const auto* prefab = GameObjectExtensions::rootComponent<WhackSpawnable>(_tpl);
    if (prefab) return std::make_shared<Pool>(world(), prefab->object());
    // A broken template would otherwise only show as waves that never place anything.
    logError(fmt::format("{}: GameModeWhack: a template without a WhackSpawnable", object().path()));
    return nullptr;
}

// --- WhackToucher ----------------------------------------------------------------------------

void WhackToucher::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_layerMaskFloor", m_layerMaskFloor);
}

void WhackToucher::onFrame() {
    // A field's collider sits on the field's own object, a popped-up object's one level below its
    // WhackSpawnable, hence the look at the parent.
    Collider* hit = colliderUnderPress(world(), m_cam.get(), m_layerMaskFloor);
    if (!hit) return;
    SceneObject& hitObject = hit->object();
    if (auto* field = hitObject.getComponent<WhackField>())
        field->whack();
    else if (SceneObject* parent = hitObject.parent())
        if (auto* target = parent->getComponent<WhackSpawnable>()) target->whack();
}

} // namespace yb
