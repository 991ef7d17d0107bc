/*
 * Keeps one sliding-block board in play and replaces it whenever points are scored. BlockMover
 * picks a block at the press and hands it the swipe at the release. When a collider leaves
 * RushHourGift's trigger, the gift calls addScore on the current mode, and the override there
 * leads to nextLayout. m_liGoLayouts holds the boards still to come, and m_arStartPlaces the block
 * positions recorded at creation, which let a board be played again.
 */
#include "minigames/rushhour/rushhour.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace yb {
namespace {

// Every block among the descendants of _go, inactive ones too.
void forEachBlock(const SceneObject& _go, const std::function<void(MoveableBlock&)>& _fn) {
    // Depth first; _go itself is not tested, only what lies below it.
    for (auto& child : _go.children()) {
        if (auto* block = child->getComponent<MoveableBlock>()) _fn(*block);
        forEachBlock(*child, _fn);
    }
}

} // namespace

// --- GameModeRushHour --------------------------------------------------------------------------

void GameModeRushHour::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_transLayouts", m_transLayouts);
    v.field("m_liGoLayouts", m_liGoLayouts);
    v.field("m_goCurrentLayout", m_goCurrentLayout);
}

void GameModeRushHour::onCreate() {
    GameModeHighscore::onCreate();
    if (!m_transLayouts) {
        logError(object().path() + ": GameModeRushHour: m_transLayouts is not set");
        return;
    }
    // The starting places are taken now, before play moves a block, so that arrange can restore
    // them later.
    for (auto& child : m_transLayouts->object().children()) {
        forEachBlock(*child, [this](MoveableBlock& b) {
            m_arStartPlaces.push_back({Ref<MoveableBlock>(&b), b.transform().localPosition()});
        });
        // Two boards at once would overlap: a layout the scene shows is the current one, and
        // it is the only one.
        if (child->activeSelf() && !m_goCurrentLayout)
            m_goCurrentLayout = child.get();
        else
            child->setActive(false);
        if (child.get() != m_goCurrentLayout.get()) m_liGoLayouts.emplace_back(child.get());
    }
    if (!m_goCurrentLayout) nextLayout();
}

// The board changes on every call, whatever the value, so points cannot be added here without
// moving on.
void GameModeRushHour::addScore(int _iValue) {
    GameModeHighscore::addScore(_iValue);
    nextLayout();
}

void GameModeRushHour::nextLayout() {
    if (m_goCurrentLayout) m_goCurrentLayout->setActive(false);
    // With boards A, B and C and A showing, the list holds B and C. Two solves use them up, say B
    // then C; the third refills it with A and B, as C was just solved.
    if (m_liGoLayouts.empty()) refill();
    if (m_liGoLayouts.empty()) { // a scene with a single layout plays it again
        if (m_goCurrentLayout) m_liGoLayouts.push_back(m_goCurrentLayout);
        if (m_liGoLayouts.empty()) return;
    }
    const int i = world().random().range(0, static_cast<int>(m_liGoLayouts.size()));
    m_goCurrentLayout = m_liGoLayouts[i];
    m_liGoLayouts.erase(m_liGoLayouts.begin() + i);
    if (!m_goCurrentLayout) return;
    // Blocks are put back while the board is still hidden, so it does not show in its solved
    // state.
    arrange(*m_goCurrentLayout);
    m_goCurrentLayout->setActive(true);
}

void GameModeRushHour::refill() {
    if (!m_transLayouts) return;
    // Appends without clearing, so the list must be empty on entry or boards would be listed
    // twice. m_goCurrentLayout is still the solved one here.
    for (auto& child : m_transLayouts->object().children())
        if (child.get() != m_goCurrentLayout.get()) m_liGoLayouts.emplace_back(child.get());
}

void GameModeRushHour::arrange(const SceneObject& _layout) {
    for (auto& place : m_arStartPlaces) {
        MoveableBlock* block = place.block.get();
        if (!block || !block->object().transform().isChildOf(_layout.transform())) continue;
        block->transform().setLocalPosition(place.v3LocalPosition);
        // A block may still have been sliding when its board was hidden; it has to start the new
        // game at rest.
        if (auto* body = block->object().getComponent<Rigidbody>()) body->setVelocity(glm::vec3(0.0f));
    }
}

// --- RushHourGift ------------------------------------------------------------------------------

void RushHourGift::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_iScore", m_iScore);
    v.field("m_specialEffect", m_specialEffect);
}

void RushHourGift::onTriggerLeave(Collider&) {
    if (m_specialEffect) m_specialEffect->play();
    // The call is virtual: in a Rush hour round it reaches GameModeRushHour::addScore, which also
    // changes the board.
    if (auto* mode = GameMode::current<GameModeHighscore>()) mode->addScore(m_iScore);
}

// --- BlockMover --------------------------------------------------------------------------------

void BlockMover::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_moveable", m_moveable);
    v.field("m_v3MouseStart", m_v3MouseStart);
    v.field("m_audio", m_audio);
    v.field("m_audioClipSlide", m_audioClipSlide);
    v.field("m_audioClipBlocked", m_audioClipBlocked);
}

void BlockMover::onCreate() {
    if (!m_cam) m_cam = object().getComponent<Camera>();
}

void BlockMover::onFrame() {
    const GameMode* mode = GameMode::instance.get();
    if (!mode || mode->eGameMode() != GameState::Running) return;
    const Input& input = world().service<Input>();
    if (input.pointerPressed())
        pick(input.pointerPosition());
    else if (input.pointerReleased() && m_moveable)
        release(input.pointerPosition());
}

void BlockMover::pick(glm::vec2 _v2Pixel) {
    // A press on a widget (the pause button) is not a swipe on the board.
    if (!m_cam || uiHoldsPointer(world())) return;
    // Triggers (the present's zone) are no pieces to pick.
    auto hit = Physics::of(world()).raycast(m_cam->screenPointToRay(_v2Pixel),
                                            std::numeric_limits<float>::infinity(), kAllLayers, false);
    if (!hit) return;
    // Looked up on the hit collider's own object; a hit on something without a MoveableBlock picks
    // nothing.
    if (auto* block = hit->collider->object().getComponent<MoveableBlock>()) {
        m_moveable = block;
        m_v3MouseStart = glm::vec3(_v2Pixel, 0.0f);
    }
}

void BlockMover::release(glm::vec2 _v2Pixel) {
    const Input& input = world().service<Input>();
    const glm::vec3 d = glm::vec3(_v2Pixel, 0.0f) - m_v3MouseStart;
    // onFrame calls this only with a block picked. The reference is taken before the field is
    // cleared, which ends this swipe.
    MoveableBlock& block = *m_moveable;
    m_moveable = nullptr;
    // The swipe goes over as fractions of the screen: at 1280 x 720, 128 pixels across and 72
    // pixels vertically both count as 0.1. If bMove returns false, no clip plays.
    const bool bStarted = block.bMove({d.x / static_cast<float>(input.screenWidth()),
                                       d.y / static_cast<float>(input.screenHeight()), d.z},
                                      true);
    // A block told to move along a locked axis takes a velocity of zero.
    if (bStarted) play(block.fSpeed() > 0.0f ? m_audioClipSlide : m_audioClipBlocked);
}

void BlockMover::play(const Res<AudioClip>& _clip) {
    if (m_audio && _clip) m_audio->playOneShot(_clip);
}

} // namespace yb
