/*
 * Turns pointer dragging into cutting progress and runs the cycle of felling and regrowing trees.
 * While the round runs, Saw::onFrame derives progress from the summed travel, lets follow move the
 * saw and add to that sum, and calls GameModeSaw::finishTree once progress reaches 1. finishTree
 * closes sawing through m_bCanSaw, which the saw reads to clear its sum. despawnDelay then removes
 * the tree, spawnNewTree replaces it, and the new tree's callback opens sawing again.
 */
#include "minigames/saw/saw.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <fmt/format.h>

namespace yb {

// --- SpawnableTree ---------------------------------------------------------------------------

void SpawnableTree::visit(FieldVisitor& v) {
    Spawnable::visit(v);
    v.field("m_rigidTarget", m_rigidTarget);
}

void SpawnableTree::onCreate() {
    Spawnable::onCreate();
    if (!m_rigidTarget && m_goTarget) m_rigidTarget = m_goTarget->getComponent<Rigidbody>();
}

void SpawnableTree::editorDefaults() {
    Spawnable::editorDefaults();
    m_rigidTarget = object().getComponent<Rigidbody>();
}

// --- GameModeSaw -----------------------------------------------------------------------------

void GameModeSaw::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_iTreeScore", m_iTreeScore);
    v.field("m_spawnableTreePrefab", m_spawnableTreePrefab);
    v.field("m_spawnableTreeInstance", m_spawnableTreeInstance);
    v.field("m_fTiltForce", m_fTiltForce);
    v.field("m_bCanSaw", m_bCanSaw);
    v.field("m_effectCut", m_effectCut);
}

const SpawnableTree* GameModeSaw::prefab() const {
    const auto& tpl = m_spawnableTreePrefab;
    return tpl && tpl->root ? tpl->root->getComponent<SpawnableTree>() : nullptr;
}

void GameModeSaw::onCreate() {
    GameModeHighscore::onCreate();
    if (!prefab())
        logError(fmt::format("{}: GameModeSaw.m_spawnableTreePrefab: no template with a SpawnableTree", object().path()));
    if (m_spawnableTreeInstance) {
        m_v3SpawnPos = m_spawnableTreeInstance->object().transform().position();
        return;
    }
    // Without a first tree the round would have nothing to saw: one grows where the scene says.
    logError(fmt::format("{}: GameModeSaw.m_spawnableTreeInstance: no tree standing at the start", object().path()));
    spawnNewTree();
}

void GameModeSaw::finishTree() {
    if (SpawnableTree* tree = m_spawnableTreeInstance.get(); tree && tree->m_rigidTarget) {
        Rigidbody& body = *tree->m_rigidTarget;
        // Forces do not move a kinematic body, so it is released before the push.
        body.setKinematic(false);
        const glm::vec2 u = world().random().insideUnitCircle();
        // Both parts of u lie between -1 and 1, so adding 1 keeps the push from pointing towards
        // -x or -z. With a force of 20, u = (0.5, -0.5) gives (30, 0, 10).
        body.addForce(glm::vec3(u.x + 1.0f, 0.0f, u.y + 1.0f) * m_fTiltForce, ForceMode::Force);
    }
    startRoutine(despawnDelay());
    // Without this the saw's sum would stay full and onFrame would fell the same tree again in the
    // next frame.
    m_bCanSaw = false;
    if (m_effectCut) m_effectCut->play();
    addScore(m_iTreeScore);
}

Routine GameModeSaw::despawnDelay() {
    co_await wait::seconds(1.0f);
    Ref<GameModeSaw> self(this);
    // If the tree is already gone, its successor is requested directly so that the round goes on.
    if (SpawnableTree* tree = m_spawnableTreeInstance.get())
        tree->despawn([self] {
            if (self) self->spawnNewTree();
        });
    else
        spawnNewTree();
}

void GameModeSaw::spawnNewTree() {
    Ref<GameModeSaw> self(this);
    // After a cut, sawing stays closed until this callback runs, although the member already names
    // the new tree.
    m_spawnableTreeInstance = Spawnable::spawnInstance(prefab(), m_v3SpawnPos, glm::quat(1, 0, 0, 0), [self] {
        if (self) self->allowSawing();
    });
}

// --- Saw -------------------------------------------------------------------------------------

void Saw::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_gameModeSaw", m_gameModeSaw);
    v.field("m_iSteps", m_iSteps);
    v.field("m_v3RightPos", m_v3RightPos);
    v.field("m_v3LeftPos", m_v3LeftPos);
    v.field("m_cam", m_cam);
    v.field("m_transFX", m_transFX);
    v.field("m_audioSource", m_audioSource);
    v.field("m_audioClipLeft", m_audioClipLeft);
    v.field("m_audioClipRight", m_audioClipRight);
    v.field("m_particleLeft", m_particleLeft);
    v.field("m_particleRight", m_particleRight);
    v.field("m_fMaxEmmision", m_fMaxEmmision);
}

void Saw::onCreate() {
    TLBehaviour::onCreate();
    m_fMaxDistance = glm::distance(m_v3LeftPos, m_v3RightPos);
    m_fDistanceToCover = m_fMaxDistance * static_cast<float>(m_iSteps);
    // std::clamp in follow needs the lower bound first, and either end may have the larger x.
    m_fXMin = std::min(m_v3LeftPos.x, m_v3RightPos.x);
    m_fXMax = std::max(m_v3LeftPos.x, m_v3RightPos.x);
    if (m_transFX) m_v3FXStart = m_transFX->position();
    // The first stroke measures from where the saw stands, not from the world's origin.
    m_v3LastPosition = transform().position();
    const std::string path = object().path();
    if (!m_gameModeSaw || !m_cam) logError(fmt::format("{}: Saw needs m_gameModeSaw and m_cam", path));
    // Both would divide by zero: a stroke of no length, or a tree that no sawing cuts.
    if (m_fDistanceToCover <= 0.0f)
        logError(fmt::format("{}: Saw: the stroke ends must differ and m_iSteps must be above 0", path));
    m_bReady = m_gameModeSaw && m_cam && m_fDistanceToCover > 0.0f;
}

void Saw::setRates(float _fLeft, float _fRight) {
    if (m_particleLeft) m_particleLeft->rateOverTime = _fLeft;
    if (m_particleRight) m_particleRight->rateOverTime = _fRight;
}

void Saw::onFrame() {
    if (!m_bReady || !m_gameModeSaw || !m_cam || m_gameModeSaw->eGameMode() != GameState::Running) return;
    const bool canSaw = m_gameModeSaw->bCanSaw();
    // Clearing the sum before the division makes progress 0, so the finish test below cannot pass
    // again until sawing is open.
    if (!canSaw) m_fDistanceCovered = 0.0f;
    // Taken before follow adds this frame's travel, so the cut comes in a later frame than the
    // movement that completes it.
    m_fProgress = m_fDistanceCovered / m_fDistanceToCover;

    const Input& input = world().service<Input>();
    // A press on the pause button is the menu's, not the saw's.
    if (!input.pointerPressed() && input.pointerHeld() && !uiHoldsPointer(world())) follow(canSaw);
    else if (input.pointerReleased()) setRates(0.0f, 0.0f);

    // follow still moves the saw between trees and may just have set a rate, so the dust is
    // stopped after it.
    if (!canSaw) setRates(0.0f, 0.0f);
    if (m_fProgress >= 1.0f) {
        setRates(0.0f, 0.0f);
        m_gameModeSaw->finishTree();
    }
}

void Saw::follow(bool _bCanSaw) {
    // The saw's distance from the camera is the depth at which the pointer's pixel becomes a world
    // point; only its x is used.
    const float depth = glm::distance(m_cam->transform().position(), transform().position());
    const glm::vec3 pointer = m_cam->screenToWorldPoint(glm::vec3(world().service<Input>().pointerPosition(), depth));
    const float x = std::clamp(pointer.x, m_fXMin, m_fXMax);
    // Over a whole cut the saw advances about 1 world unit along z, whatever the stroke's length.
    const glm::vec3 position(x, m_v3RightPos.y, m_v3RightPos.z + m_fProgress);
    transform().setPosition(position);

    const float d = glm::distance(m_v3LastPosition, position);
    m_fDistanceCovered += d;
    // With a stroke of 2 units and a maximum of 50, moving 0.5 in one frame gives a rate of 12.5.
    const float rate = d * m_fMaxEmmision / m_fMaxDistance;
    if (x < m_v3LastPosition.x) {
        setRates(0.0f, rate);
        m_bDirection = true;
    } else if (x > m_v3LastPosition.x) {
        setRates(rate, 0.0f);
        m_bDirection = false;
    } else {
        // m_bDirection keeps its value here, so stopping and going on the same way plays no sound.
        setRates(0.0f, 0.0f);
    }
    if (m_bDirection != m_bLastDirection && _bCanSaw && m_audioSource)
        m_audioSource->playOneShot(m_bDirection ? m_audioClipRight : m_audioClipLeft);

    m_v3LastPosition = position;
    // Recorded even while sawing is closed, so a turn made then is not heard late when the next
    // tree is ready.
    m_bLastDirection = m_bDirection;
    if (m_transFX) m_transFX->setPosition(m_v3FXStart + glm::vec3(0.0f, 0.0f, 1.0f) * m_fProgress);
}

} // namespace yb
