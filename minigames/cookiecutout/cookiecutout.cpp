/*
 * Each frame the manager puts the preview where the pointer's ray meets the floor, and a release
 * marks a cut that is made once the overlap is up to date. CutOut's trigger callbacks keep the
 * list of colliders under the cutter, which decides both the points and the height of the new
 * cookie. Cookies come from a pool filled at creation. The parking place doubles as the sign that
 * the preview is off the dough, so no separate flag has to be kept in step.
 */
#include "minigames/cookiecutout/cookiecutout.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/spawning.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace yb {
namespace {

// Null without a scoring game or while it is paused; onFrame takes null as the order to stand
// idle.
GameModeHighscore* runningGame() {
    auto* mode = GameMode::current<GameModeHighscore>();
    return mode && !mode->bPaused() ? mode : nullptr;
}

} // namespace

// --- CutOut ----------------------------------------------------------------------------------

void CutOut::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_liCol", m_liCol);
    v.field("m_mat", m_mat);
    v.field("m_bClear", m_bClear);
}

// More cookies than fit under the cutter at once, so that overlaps come and go without allocating.
void CutOut::onPrepare() { m_liCol.reserve(16); }

void CutOut::onTriggerEnter(Collider& _other) {
    show(kOverlap);
    m_liCol.emplace_back(&_other);
    m_bClear = false;
}

void CutOut::onTriggerLeave(Collider& _other) {
    // A destroyed collider reads as absent and is no overlap any more either.
    std::erase_if(m_liCol, [&_other](const Ref<Collider>& c) { return !c || c.get() == &_other; });
    // With two cookies under the cutter and one left behind, it stays red until the other goes
    // too.
    if (!m_liCol.empty()) return;
    m_bClear = true;
    show(kClear);
}

void CutOut::show(const Color& _col) {
    if (m_mat && m_mat->material) m_mat->material->setColor(_col);
}

// --- CutOutManager ---------------------------------------------------------------------------

void CutOutManager::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_layerMaskFloor", m_layerMaskFloor);
    v.field("m_cutOutPreview", m_cutOutPreview);
    v.field("m_transCutOutPrefab", m_transCutOutPrefab);
    v.field("m_iScore", m_iScore);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_fLayerLift", m_fLayerLift);
    v.field("m_effectClean", m_effectClean);
    v.field("m_effectOverlap", m_effectOverlap);
    v.field("m_iCookiesAhead", m_iCookiesAhead);
}

void CutOutManager::onCreate() {
    const std::string path = object().path();
    if (!m_cam) logError(fmt::format("{}: CutOutManager.m_cam: no camera", path));
    if (!m_cutOutPreview) logError(fmt::format("{}: CutOutManager.m_cutOutPreview: no CutOut", path));
    if (!m_transCutOutPrefab || !m_transCutOutPrefab->root)
        logError(fmt::format("{}: CutOutManager.m_transCutOutPrefab: no template", path));
    if (m_cutOutPreview) m_v3InvisiblePosition = m_cutOutPreview->object().transform().position();
    cloneCookiesAhead();
}

void CutOutManager::cloneCookiesAhead() {
    // The old pool goes before m_tplPooled changes, since that reference keeps the pool's original
    // alive.
    m_pool.reset();
    if (!m_transCutOutPrefab || !m_transCutOutPrefab->root) return;
    const SceneObject& original = *m_transCutOutPrefab->root;
    m_tplPooled = m_transCutOutPrefab;
    m_pool = std::make_unique<Pool>(world(), original);
    // A negative count becomes 0; cast directly, -1 would ask for an enormous number of clones.
    m_pool->prepare(static_cast<std::size_t>(std::max(m_iCookiesAhead, 0)));
}

void CutOutManager::onPhysicsStep() {
    // This step's trigger reports come after it, before the frame's per-frame steps.
    m_bOverlapKnown = true;
}

void CutOutManager::onFrame() {
    if (!m_cam || !m_cutOutPreview) return;
    if (!runningGame()) {
        // A release still waiting when the game pauses or ends is dropped, not made up for later.
        m_bCutPending = false;
        if (!parked()) park();
        return;
    }
    const Input& input = world().service<Input>();
    // A pending cut keeps the preview where it was let go until it is made.
    if (!m_bCutPending && (input.pointerPressed() || input.pointerHeld()) && !uiHoldsPointer(world())) follow();
    // A parked preview means the pointer was off the dough, so that release marks nothing.
    if (input.pointerReleased() && !parked()) m_bCutPending = true;
    if (m_bCutPending && m_bOverlapKnown) cut();
}

bool CutOutManager::parked() const {
    // Exact comparison works because park and follow set this very value.
    return m_cutOutPreview->object().transform().position() == m_v3InvisiblePosition;
}

void CutOutManager::park() {
    m_cutOutPreview->object().transform().setPosition(m_v3InvisiblePosition);
    m_bOverlapKnown = false;
}

void CutOutManager::follow() {
    const Ray ray = m_cam->screenPointToRay(world().service<Input>().pointerPosition());
    const auto hit = Physics::of(world()).raycast(ray, std::numeric_limits<float>::infinity(),
                                                  static_cast<LayerMask>(m_layerMaskFloor));
    Transform& preview = m_cutOutPreview->object().transform();
    const glm::vec3 target = hit ? hit->point : m_v3InvisiblePosition;
    // A finger held still must not clear m_bOverlapKnown again each frame, or a release would wait
    // for another physics step without need.
    if (target == preview.position()) return;
    preview.setPosition(target);
    m_bOverlapKnown = false;
}

void CutOutManager::cut() {
    m_bCutPending = false;
    // Place and overlap are read before park moves the preview away.
    const glm::vec3 at = cutPlace();
    const bool clean = m_cutOutPreview->bClear();
    park();
    // Without its cookie (an error line at creation said so) there is nothing to cut.
    if (!m_pool || !m_transCutOutPrefab || !m_transCutOutPrefab->root) return;
    GameObjectExtensions::take(*m_pool, nullptr, at, glm::quat(1, 0, 0, 0));
    if (auto* mode = runningGame()) mode->addScore(clean ? m_iScore : m_iPenalty);
    if (auto& effect = clean ? m_effectClean : m_effectOverlap) effect->playAt(at);
}

glm::vec3 CutOutManager::cutPlace() const {
    glm::vec3 at = m_cutOutPreview->object().transform().position();
    // With the preview at 0, cookies at 0 and 0.02 and a lift of 0.01, the new cookie lies at
    // 0.03.
    for (const auto& col : m_cutOutPreview->m_liCol)
        if (col) at.y = std::max(at.y, col->object().transform().position().y + m_fLayerLift);
    return at;
}

// --- CollisionTest ---------------------------------------------------------------------------

void CollisionTest::onContactBegin(const Contact&) {
    logLine("Test");
}

} // namespace yb
