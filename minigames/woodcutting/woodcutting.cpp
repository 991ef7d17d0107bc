/*
 * Carries one cut from pointer to next block. WoodCutter turns the held pointer into a ray,
 * follows a stroke across its block, and on a cut frees the halves, destroys its own object and
 * then reports the points through GameModeWoodCutting::addScore. That call also spawns the next
 * block, whose cutter gets the mode and camera through init. The old WoodCuttable is not told of
 * the cut: it polls its cutter reference and starts its own removal once that is empty.
 * StrokeTrail shares no state with the cutter and only reads the same pointer.
 */
#include "minigames/woodcutting/woodcutting.h"

#include "engine/input/input.h"
#include "toolkit/game_state.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace yb {

// --- GameModeWoodCutting ---------------------------------------------------------------------

void GameModeWoodCutting::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_camGame", m_camGame);
    v.field("m_blockPrefab", m_blockPrefab);
    v.field("m_transSpawnPos", m_transSpawnPos);
    v.field("m_effectCut", m_effectCut);
}

void GameModeWoodCutting::onCreate() {
    GameModeHighscore::onCreate();
    // Without these the first cut would be the last: nothing could take the block's place.
    if (!GameObjectExtensions::rootComponent<WoodCuttable>(m_blockPrefab))
        logError(fmt::format("{}: GameModeWoodCutting.m_blockPrefab: no template with a WoodCuttable",
                             object().path()));
    if (!m_transSpawnPos)
        logError(fmt::format("{}: GameModeWoodCutting.m_transSpawnPos: missing", object().path()));
}

void GameModeWoodCutting::addScore(int _iValue) {
    // Each call also asks for a new block, whatever the value, so points given for anything but a
    // cut would put an extra block on the spawn point.
    GameModeHighscore::addScore(_iValue);
    if (m_effectCut && m_transSpawnPos) m_effectCut->playAt(m_transSpawnPos->position());
    spawnNewBlock();
}

void GameModeWoodCutting::spawnNewBlock() {
    const auto* prefab = GameObjectExtensions::rootComponent<WoodCuttable>(m_blockPrefab);
    if (!prefab || !m_transSpawnPos) return;
    const glm::quat turn = angleAxis(world().random().range(0.0f, 360.0f), {0.0f, 1.0f, 0.0f});
    if (WoodCuttable* block = Spawnable::spawnInstance(prefab, m_transSpawnPos->position(), turn, nullptr))
        block->init(this, m_camGame.get());
}

// --- WoodCuttable ----------------------------------------------------------------------------

void WoodCuttable::visit(FieldVisitor& v) {
    Spawnable::visit(v);
    v.field("m_cutter", m_cutter);
    v.field("m_fRemoveDelay", m_fRemoveDelay);
}

void WoodCuttable::onCreate() {
    Spawnable::onCreate();
    // Tells a block whose cutter was destroyed from one that never had any; without it the latter
    // would start leaving on its first frame.
    m_bHadCutter = static_cast<bool>(m_cutter);
    if (!m_bHadCutter) logError(fmt::format("{}: WoodCuttable.m_cutter: missing", object().path()));
}

void WoodCuttable::onFrame() {
    if (!m_bHadCutter || m_bLeaving || m_cutter) return;
    m_bLeaving = true;
    startRoutine(removeLater());
}

Routine WoodCuttable::removeLater() {
    co_await wait::seconds(m_fRemoveDelay);
    despawn(true, nullptr);
}

void WoodCuttable::init(GameModeWoodCutting* _gameMode, Camera* _cam) {
    if (WoodCutter* cutter = m_cutter.get()) cutter->init(_gameMode, _cam);
}

// --- WoodCutter ------------------------------------------------------------------------------

void WoodCutter::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_layerMask", m_layerMask);
    v.field("m_cam", m_cam);
    v.field("m_fSplitForce", m_fSplitForce);
    v.field("m_fSplitSpin", m_fSplitSpin);
    v.field("m_rigidRightHalf", m_rigidRightHalf);
    v.field("m_rigidLeftHalf", m_rigidLeftHalf);
    v.field("m_transBorderAnchor", m_transBorderAnchor);
    v.field("m_iScore", m_iScore);
    v.field("m_bStarted", m_bStarted);
    v.field("m_bCanStart", m_bCanStart);
    v.field("m_fLocalFactor", m_fLocalFactor);
    v.field("m_gameMode", m_gameMode);
    v.field("m_effectMiss", m_effectMiss);
    // Run on its own, this frees the halves but gives no points and no new block, since those come
    // from stroke.
    v.op("split", [this] { split(); });
}

void WoodCutter::onCreate() {
    TLBehaviour::onCreate();
    // A block without its halves or border could be stroked forever and never split.
    if (!m_rigidRightHalf || !m_rigidLeftHalf || !m_transBorderAnchor)
        logError(fmt::format("{}: WoodCutter needs m_rigidRightHalf, m_rigidLeftHalf and m_transBorderAnchor",
                             object().path()));
}

void WoodCutter::onFirstFrame() {
    if (!m_gameMode) m_gameMode = GameMode::current<GameModeWoodCutting>();
}

void WoodCutter::init(GameModeWoodCutting* _gameMode, Camera* _cam) {
    m_gameMode = _gameMode;
    m_cam = _cam;
}

float WoodCutter::fBorder() const {
    // Measured in the anchor's parent space, while stroke compares it with a height in the
    // cutter's space, so the two must agree.
    return m_transBorderAnchor->localPosition().y;
}

void WoodCutter::onFrame() {
    if (!m_gameMode || m_gameMode->bPaused()) return;
    const Input& input = world().service<Input>();
    if (input.pointerHeld()) stroke();
    if (input.pointerReleased()) cancel();
}

void WoodCutter::stroke() {
    if (!m_cam || !m_transBorderAnchor) return;
    const Ray ray = m_cam->screenPointToRay(world().service<Input>().pointerPosition());
    const auto hit = Physics::of(world()).raycast(ray, std::numeric_limits<float>::infinity(),
                                                  static_cast<LayerMask>(m_layerMask));
    if (!hit) {
        cancel();
        return;
    }
    const float a = transform().inverseTransformPoint(hit->point).y;
    // A start at a = 0.5 sets the factor to -1; with a border of 0.2, a = -0.1 gives 0.1 and the
    // stroke goes on, while a = -0.3 gives 0.3 and cuts.
    if (m_bStarted && a * m_fLocalFactor > fBorder()) {
        // Cleared first so that a release handled later in this frame plays no miss effect.
        m_bStarted = false;
        split();
        m_gameMode->addScore(m_iScore);
    } else if (!m_bStarted && m_bCanStart && glm::distance(transform().position(), hit->point) > kDeadRadius) {
        // A touch inside the dead radius uses nothing up: a finger sliding out of it starts here,
        // and this point then decides the side.
        m_bStarted = true;
        // Stays false after a cut, so a finger still held cannot start a second stroke before
        // cancel runs.
        m_bCanStart = false;
        m_fLocalFactor = a > 0.0f ? -1.0f : 1.0f;
    }
}

void WoodCutter::cancel() {
    if (m_bStarted && m_effectMiss) m_effectMiss->play();
    m_bStarted = false;
    m_bCanStart = true;
}

void WoodCutter::release(Rigidbody* _body, float _fForce, float _fSpin) {
    if (!_body) return;
    // Impulses do not move a kinematic body, so this comes first.
    _body->setKinematic(false);
    _body->addRelativeForce(glm::vec3(_fForce, 0.0f, 0.0f), ForceMode::Impulse);
    _body->addRelativeTorque(glm::vec3(0.0f, 0.0f, -_fSpin), ForceMode::Impulse);
}

void WoodCutter::split() {
    release(m_rigidRightHalf.get(), m_fSplitForce, m_fSplitSpin);
    release(m_rigidLeftHalf.get(), m_fSplitForce, m_fSplitSpin);
    world().destroy(object());
}

// --- StrokeTrail -----------------------------------------------------------------------------

void StrokeTrail::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_particles", m_particles);
    v.field("m_fDistance", m_fDistance);
    v.field("m_fSpacing", m_fSpacing);
    v.field("m_iMaxPerFrame", m_iMaxPerFrame);
}

void StrokeTrail::onFrame() {
    const Input& input = world().service<Input>();
    if (!m_cam || !m_particles || gameIsPaused(world()) || !input.pointerHeld()) {
        // Ends the trail, so the next touch begins a new one instead of being joined to the last
        // point.
        m_bDrawing = false;
        return;
    }
    const glm::vec3 at = m_cam->screenToWorldPoint(glm::vec3(input.pointerPosition(), m_fDistance));
    Transform& emitter = m_particles->transform();
    if (!m_bDrawing) {
        m_bDrawing = true;
        m_v3Last = at;
        emitter.setPosition(at);
        m_particles->emit(1);
        return;
    }
    const float spacing = std::max(m_fSpacing, 1e-3f);
    // At a spacing of 0.05, a move of 0.23 units gives 4 steps 0.0575 apart; 3 units reach the
    // default cap of 40 and are spread 0.075 apart.
    const int steps = std::min(static_cast<int>(glm::distance(m_v3Last, at) / spacing), m_iMaxPerFrame);
    for (int i = 1; i <= steps; ++i) {
        emitter.setPosition(m_v3Last + (at - m_v3Last) * (static_cast<float>(i) / static_cast<float>(steps)));
        m_particles->emit(1);
    }
    // Moves shorter than the spacing keep the old point and add up: two of 0.03 in a straight line
    // give one spark on the second.
    if (steps > 0) m_v3Last = at;
}

} // namespace yb
