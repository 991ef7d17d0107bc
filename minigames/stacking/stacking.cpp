/*
 * Turns one clock into a sideways sweep of the preview, and pointer releases into pooled presents
 * that physics takes over. StackingManager::onFrame runs the steps in a fixed order; a drop then
 * calls updateCamPos, whose routine keeps bCanSpawn false until the camera has arrived.
 * fHighestBlock links the parts: GameModeStacking reads it for the score, updateCamPos for the
 * framing, and each call also rewrites the masses of the landed presents from m_fLastMaxY.
 * onCreate has to succeed first, since it fills in m_transCam, the screen marks and the pool used
 * later.
 */
#include "minigames/stacking/stacking.h"

#include "engine/input/input.h"
#include "toolkit/spawning.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace yb {
namespace {

// With no game mode at all this is false too, so the manager stays idle.
bool running() {
    const GameMode* mode = GameMode::instance.get();
    return mode && !mode->bPaused();
}

// A bad timing value would divide by zero and put the preview at NaN.
void keepPositive(float& _fValue, float _fDefault, const SceneObject& _object, std::string_view _name) {
    // NaN fails this comparison as well, so it is replaced along with zero and negative values.
    if (_fValue > 0.0f) return;
    logError(fmt::format("{}: StackingManager.{}: must be above 0, using {}", _object.path(), _name, _fDefault));
    _fValue = _fDefault;
}

} // namespace

// --- StackableBlock --------------------------------------------------------------------------

void StackableBlock::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_rigid", m_rigid);
    v.field("m_bOnStack", m_bOnStack);
    v.field("m_fMinMass", m_fMinMass);
    v.field("m_fMaxMass", m_fMaxMass);
    v.field("m_animCurve", m_animCurve);
    v.field("m_effectLand", m_effectLand);
}

void StackableBlock::onCreate() {
    TLBehaviour::onCreate();
    if (!m_rigid) logError(fmt::format("{}: StackableBlock.m_rigid: no physics body", object().path()));
}

void StackableBlock::onContactBegin(const Contact&) {
    // Tested before the flag is set, so later contacts stay silent; the mass below is reset on
    // every contact, until fHighestBlock next sets it by height.
    if (!m_bOnStack && m_effectLand) m_effectLand->play();
    m_bOnStack = true;
    if (m_rigid) m_rigid->setMass(m_fMinMass);
}

void StackableBlock::setMass(float _fValue) {
    const float v = std::clamp(_fValue, 0.0f, 1.0f);
    // With the default masses, a curve value of 0 gives 1000, 0.5 gives 505 and 1 gives 10.
    if (m_rigid) m_rigid->setMass(m_fMaxMass + (m_fMinMass - m_fMaxMass) * m_animCurve.evaluate(v));
}

// --- StackingManager -------------------------------------------------------------------------

void StackingManager::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_fCamMoveTime", m_fCamMoveTime);
    v.field("m_fFrameMargin", m_fFrameMargin);
    v.field("m_transPreview", m_transPreview);
    v.field("m_matPreview", m_matPreview);
    v.field("m_fGhostGlow", m_fGhostGlow);
    v.field("m_stackableBlockPrefab", m_stackableBlockPrefab);
    v.field("m_transLeft", m_transLeft);
    v.field("m_transRight", m_transRight);
    v.field("m_fRemoveBelowY", m_fRemoveBelowY);
    v.field("m_effectLost", m_effectLost);
    v.field("m_animCurveSpeedLerp", m_animCurveSpeedLerp);
    v.field("m_fPingSlowdownDuration", m_fPingSlowdownDuration);
    v.field("m_fSlowPingTime", m_fSlowPingTime);
    v.field("m_fFastPingTime", m_fFastPingTime);
    v.field("m_iPresentsAhead", m_iPresentsAhead);
}

void StackingManager::onCreate() {
    const std::string path = object().path();
    if (!m_cam || !m_transPreview || !m_transLeft || !m_transRight) {
        logError(fmt::format("{}: StackingManager needs m_cam, m_transPreview, m_transLeft and m_transRight", path));
        // Leaving here keeps m_transCam unset, so ready() stays false and onFrame does nothing.
        return;
    }
    if (!prefab()) logError(fmt::format("{}: StackingManager.m_stackableBlockPrefab: no template with a StackableBlock", path));
    keepPositive(m_fCamMoveTime, 1.0f, object(), "m_fCamMoveTime");
    keepPositive(m_fSlowPingTime, 2.0f, object(), "m_fSlowPingTime");
    keepPositive(m_fFastPingTime, 0.5f, object(), "m_fFastPingTime");
    m_v3InvisiblePosition = m_transPreview->position();
    m_transCam = &m_cam->transform();
    // Projected once, from the camera's starting pose. updatePreviewPos casts these pixels back
    // through the moved camera, which is what lifts the ghost as the camera climbs.
    m_v2LeftScreenPos = glm::vec2(m_cam->worldToScreenPoint(m_transLeft->position()));
    m_v2RightScreenPos = glm::vec2(m_cam->worldToScreenPoint(m_transRight->position()));
    const Input& input = world().service<Input>();
    m_v2ScreenAtCreation = {float(input.screenWidth()), float(input.screenHeight())};
    clonePresentsAhead();
}

void StackingManager::clonePresentsAhead() {
    // Dropped before the prefab check, so a repeated onCreate without a usable template leaves no
    // pool and drop() returns early.
    m_pool.reset();
    const StackableBlock* block = prefab();
    if (!block) return;
    const SceneObject& original = block->object();
    m_tplPooled = m_stackableBlockPrefab;
    m_pool = std::make_unique<Pool>(world(), original);
    // A negative count would turn into a huge unsigned number in the cast, hence the max with 0.
    m_pool->prepare(static_cast<std::size_t>(std::max(m_iPresentsAhead, 0)));
    m_liStackables.reserve(static_cast<std::size_t>(std::max(m_iPresentsAhead, 0)));
}

bool StackingManager::ready() const {
    return m_cam && m_transCam && m_transPreview && m_transLeft && m_transRight;
}

// The order matters: slowDown sets the m_fPingTime that sweep divides by, and the preview is
// placed before the release is read, so a present starts where the ghost stands in this frame.
void StackingManager::onFrame() {
    if (!running() || !ready()) return;
    const float dt = world().time().dt;
    removeFallen();
    slowDown(dt);
    sweep(dt);
    updatePreviewPos();
    showGhost();
    if (world().service<Input>().pointerReleased()) {
        logLine(fmt::format("{}", m_fLerpValue));
        // A release while the camera glides gets as far as the log line above but drops nothing.
        if (m_transPreview->position() != m_v3InvisiblePosition && bCanSpawn) drop();
    }
}

void StackingManager::slowDown(float _fDt) {
    m_fCurrentPingSlowDownTime += _fDt;
    // One second into the default 4 s gives s = 0.25, which the ease curve maps to 0.15625, so a
    // pass takes 0.5 + 1.5 * 0.15625 = 0.734 s. A duration of 0 means the slow pace at once.
    const float s = m_fPingSlowdownDuration > 0.0f
                        ? std::clamp(m_fCurrentPingSlowDownTime / m_fPingSlowdownDuration, 0.0f, 1.0f)
                        : 1.0f;
    m_fPingTime = m_fFastPingTime + (m_fSlowPingTime - m_fFastPingTime) * m_animCurveSpeedLerp.evaluate(s);
}

void StackingManager::sweep(float _fDt) {
    // The direction flips on the clamped value while the clock may run slightly past an end; the
    // next frames run that overshoot back.
    m_fTime += _fDt * m_fDirectionFactor;
    m_fLerpValue = std::clamp(m_fTime / m_fPingTime, 0.0f, 1.0f);
    if (m_fLerpValue <= 0.0f) m_fDirectionFactor = 1.0f;
    else if (m_fLerpValue >= 1.0f) m_fDirectionFactor = -1.0f;
}

void StackingManager::updatePreviewPos() {
    if (!ready()) return;
    // Fractions of the screen at creation: a turned phone keeps the sweep where it was.
    const Input& input = world().service<Input>();
    // Each axis scales by itself: a mark at pixel 200 of a 1000 pixel width lands at 100 when the
    // width is 500. The max with 1 avoids dividing by an empty screen size.
    const glm::vec2 scale = glm::vec2(float(input.screenWidth()), float(input.screenHeight())) /
                            glm::max(m_v2ScreenAtCreation, glm::vec2(1.0f));
    const glm::vec2 screen = (m_v2LeftScreenPos + (m_v2RightScreenPos - m_v2LeftScreenPos) * m_fLerpValue) * scale;
    // The camera looks along +z from a negative z, so minus its z is the depth of the plane z = 0.
    m_transPreview->setPosition(m_cam->screenToWorldPoint(glm::vec3(screen, -m_transCam->position().z)));
}

void StackingManager::showGhost() {
    if (!m_matPreview) return;
    Material& material = *m_matPreview->material;
    const Color ghost = bCanSpawn ? kCanSpawn : kCannotSpawn;
    material.setColor(kGhostColor, ghost);
    // The lit shader knows no ghost colour; the preview glows with it instead.
    material.setColor(Material::kEmissionColor, lerp(Color{0, 0, 0, 1}, ghost, m_fGhostGlow));
}

const StackableBlock* StackingManager::prefab() const {
    const auto& tpl = m_stackableBlockPrefab;
    return tpl && tpl->root ? tpl->root->getComponent<StackableBlock>() : nullptr;
}

void StackingManager::drop() {
    if (!m_pool || !prefab()) return;
    // The quaternion is w first, so this is no rotation: a reused present starts upright however
    // it tumbled before.
    SceneObject& present =
        GameObjectExtensions::take(*m_pool, nullptr, m_transPreview->position(), glm::quat(1, 0, 0, 0));
    m_liStackables.emplace_back(present.getComponent<StackableBlock>());
    // The new present has not landed yet, so it does not count towards the height framed here.
    updateCamPos();
    m_fCurrentPingSlowDownTime = 0.0f;
    // Set before m_fTime, which is the random position times this duration: 0.3 of a 0.5 s pass
    // puts the clock at 0.15 s. Otherwise the next sweep would jump away from the drawn position.
    m_fPingTime = m_fFastPingTime;
    m_fLerpValue = world().random().range(0.0f, 1.0f);
    m_fTime = m_fLerpValue * m_fPingTime;
    updatePreviewPos();
}

void StackingManager::removeFallen() {
    std::erase_if(m_liStackables, [this](const Ref<StackableBlock>& block) {
        // Entries whose present was destroyed elsewhere go quietly, without the lost effect.
        if (!block) return true;
        if (block->object().transform().position().y >= m_fRemoveBelowY) return false;
        if (m_pool) m_pool->give(block->object());
        else world().destroy(block->object());
        if (m_effectLost) m_effectLost->play();
        return true;
    });
}

float StackingManager::fHighestBlock() {
    float highest = 0.0f;
    for (auto& block : m_liStackables) {
        if (!block || !block->bOnStack()) continue;
        const float y = block->object().transform().position().y;
        // The maximum starts at 0, so presents lying below the platform cannot make the height
        // negative.
        highest = std::max(highest, y);
        // Before any tower stood, every present counts as its top.
        block->setMass(m_fLastMaxY > 0.0f ? y / m_fLastMaxY : 1.0f);
    }
    return highest;
}

void StackingManager::updateCamPos() {
    if (!ready()) return;
    const float h = fHighestBlock();
    const float a = std::tan(m_cam->fieldOfView * 0.5f * 0.017453292f);
    // The frame runs from 1 below the ground to 3 above the tower, so b is half its height and b -
    // 1 its centre. A height of 0 gives b = 2 and a camera at y = 1.
    const float b = (h + 3.0f + 1.0f) * 0.5f;
    m_v3CamTargetPos = glm::vec3(0.0f, b - 1.0f, -(b * m_fFrameMargin / a + 0.5f));
    // Stored after fHighestBlock has run, so that call still weighed the presents against the
    // previous drop's height.
    m_fLastMaxY = h;
    // A glide still under way would otherwise fight the new one over the camera's position.
    stopAllRoutines();
    startRoutine(moveCam());
}

Routine StackingManager::moveCam() {
    bCanSpawn = false;
    float elapsed = 0.0f;
    const glm::vec3 start = m_transCam->position();
    while (elapsed < m_fCamMoveTime) {
        elapsed += world().time().dt;
        const float t = std::min(elapsed / m_fCamMoveTime, 1.0f);
        m_transCam->setPosition(start + (m_v3CamTargetPos - start) * t);
        co_await wait::frame();
    }
    // Lands exactly on the target, free of the rounding in the interpolation.
    m_transCam->setPosition(m_v3CamTargetPos);
    bCanSpawn = true;
}

// --- GameModeStacking ------------------------------------------------------------------------

void GameModeStacking::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_stackingManager", m_stackingManager);
    v.field("m_fHeightModifier", m_fHeightModifier);
}

void GameModeStacking::gameUpdate() {
    GameModeHighscore::gameUpdate();
    if (!m_stackingManager) return;
    // Runs after the base update so that the height has the last word on the score: 2.39 * 5 =
    // 11.95 shows as 11.
    m_iScore = static_cast<int>(m_stackingManager->fHighestBlock() * m_fHeightModifier);
    updateScoreGUI();
}

// --- PresentWrapping -------------------------------------------------------------------------

void PresentWrap::visit(FieldVisitor& v) {
    v.field("m_colPaper", m_colPaper);
    v.field("m_colRibbon", m_colRibbon);
}

void PresentWrapping::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_arWraps", m_arWraps);
    v.field("m_arPaperRenderers", m_arPaperRenderers);
    v.field("m_arRibbonRenderers", m_arRibbonRenderers);
}

void PresentWrapping::onEnable() {
    if (m_arWraps.empty()) return;
    // One draw serves both loops, so paper and ribbon come from the same wrap.
    const PresentWrap& wrap = m_arWraps[world().random().range(0, static_cast<int>(m_arWraps.size()))];
    for (auto& r : m_arPaperRenderers)
        if (r) r->material->setColor(wrap.m_colPaper);
    for (auto& r : m_arRibbonRenderers)
        if (r) r->material->setColor(wrap.m_colRibbon);
}

} // namespace yb
