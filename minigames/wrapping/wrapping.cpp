/*
 * Turns swipes into quarter-turn rolls of a cube and decides, as each roll ends, what happens to
 * the paper on the floor beneath it. RollingCube holds input and motion: onFrame() measures a
 * swipe, swipe() tests the edge, and rotate() turns the cube over several frames, then calls
 * postRotation(), where Wrappable picks paper up and UnWrappable lays it down. They share
 * m_bRotating as a lock: rotate() sets it, postRotation() or Wrappable::reset() clears it, and
 * swipe(), cacheInput() and WrapHint read it. Paper changes hands by reparenting, and its layer
 * decides whether the downward ray can find it. A WrapLayout must note its pieces before it
 * publishes their number, because Wrappable ends the round by that number.
 */
#include "minigames/wrapping/wrapping.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/system.h"

#include <cmath>
#include <fmt/format.h>

namespace yb {
namespace {

// A roll: the world axis it turns about, the degrees, and the side of the cube it goes over.
struct Roll {
    glm::vec3 v3Axis;
    float fAngle;
    glm::vec3 v3Edge;
};

// The dominant axis of the swipe picks the roll; an exact diagonal goes sideways.
Roll rollFor(glm::vec2 _v2Share) {
    if (std::fabs(_v2Share.y) > std::fabs(_v2Share.x))
        return _v2Share.y > 0.0f ? Roll{{1, 0, 0}, 90.0f, {0, 0, 1}} : Roll{{1, 0, 0}, -90.0f, {0, 0, -1}};
    return _v2Share.x > 0.0f ? Roll{{0, 0, 1}, -90.0f, {1, 0, 0}} : Roll{{0, 0, 1}, 90.0f, {-1, 0, 0}};
}

// Goes from system to system: each child system found here clears its own children in turn, so
// nested parts of an effect end with their parent.
void stopAndClear(ParticleSystem& _particles) {
    _particles.stop();
    _particles.clear();
    for (auto& child : _particles.object().children())
        child->forEachComponent<ParticleSystem>([](ParticleSystem& sub) { stopAndClear(sub); });
}

void playAt(const Ref<SpecialEffect>& _effect, glm::vec3 _v3At) {
    if (_effect) _effect->playAt(_v3At);
}

// Every piece on the sides goes off the present, out of play.
void dropPaper(const std::vector<Ref<Transform>>& _arSides) {
    for (const auto& side : _arSides) {
        if (!side) continue;
        // Detaching shortens the child list, so child 0 is a new piece on each pass; counting an
        // index up instead would skip pieces. They are switched off, not destroyed, because the
        // layout still refers to them and reactivates them in its reset().
        while (side->childCount() > 0) {
            Transform& paper = side->child(0);
            paper.setParent(nullptr);
            paper.object().setActive(false);
        }
    }
}

} // namespace

// --- GameModeWrapping --------------------------------------------------------------------------

void GameModeWrapping::visit(FieldVisitor& v) {
    GameModeIncreasing::visit(v);
    v.field("m_iWraps", m_iWraps);
}

void GameModeWrapping::initGame() {
    GameModeIncreasing::initGame();
    // Every layout notes its pieces before play, so that showing the next one costs nothing.
    for (const auto& stage : m_arDifficulties)
        if (auto* layout = dynamic_cast<WrapLayout*>(stage.get())) layout->notePieces();
}

void GameModeWrapping::nextLayout() {
    // A player faster than the scene's layouts wraps the last one again rather than stand idle.
    if (m_iDifficulty + 1 < static_cast<int>(m_arDifficulties.size()))
        finishedDifficulty();
    else
        failedDifficulty();
}

// --- RollingCube -------------------------------------------------------------------------------

void RollingCube::visit(FieldVisitor& v) {
    Resetable::visit(v);
    v.field("m_animCurveRot", m_animCurveRot);
    v.field("m_layerMaskWrap", m_layerMaskWrap);
    v.field("m_fRotationTime", m_fRotationTime);
    v.field("m_v2TouchStart", m_v2TouchStart);
    v.field("m_bRotating", m_bRotating);
    v.field("m_transRotationParent", m_transRotationParent);
    v.field("m_fInputCacheTime", m_fInputCacheTime);
    v.field("m_arTransSides", m_arTransSides);
    v.field("m_v3StartPos", m_v3StartPos);
}

void RollingCube::onCreate() {
    Resetable::onCreate();
    m_transRotationParent = &world().createObject("RotationParent").transform();
    m_v3StartPos = trans()->position();
    if (m_arTransSides.size() != 6)
        logError(fmt::format("{}: {}: m_arTransSides holds {} sides, not 6", object().path(), typeName(),
                             m_arTransSides.size()));
}

void RollingCube::onFrame() {
    const Input& input = world().service<Input>();
    if (input.pointerPressed()) {
        // The answer is kept until the next press, so the release that belongs to a press on a
        // widget is ignored wherever the pointer has moved by then.
        m_bTouchOnUi = uiHoldsPointer(world());
        m_v2TouchStart = input.pointerPosition();
    } else if (input.pointerReleased() && !m_bTouchOnUi) {
        // Both axes are divided by the width, so a vertical swipe needs as many pixels as a
        // sideways one: on a screen 1000 pixels wide, 60 pixels either way give 0.06 and pass
        // kMinSwipe.
        swipe((input.pointerPosition() - m_v2TouchStart) / static_cast<float>(input.screenWidth()));
    }
}

void RollingCube::swipe(glm::vec2 _v2Share) {
    if (std::fabs(_v2Share.x) <= kMinSwipe && std::fabs(_v2Share.y) <= kMinSwipe) return;
    const Roll roll = rollFor(_v2Share);
    // Half a unit down and half a unit towards the edge: from (2, 0.5, 3), a roll to the right
    // pivots on (2.5, 0, 3) and brings the centre to (3, 0.5, 3).
    const glm::vec3 v3Pivot = trans()->position() + glm::vec3(0.0f, -0.5f, 0.0f) + 0.5f * roll.v3Edge;
    if (!bMayRollAbout(v3Pivot)) return;
    if (m_bRotating)
        startRoutine(cacheInput(v3Pivot, roll.v3Axis, roll.fAngle));
    else
        startRoutine(rotate(v3Pivot, roll.v3Axis, roll.fAngle, false));
}

Routine RollingCube::rotate(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle, bool _bNoBack) {
    // Degrees per Euler angle. This works as a plain rotation because the axis has a single
    // non-zero component, so no two angles combine.
    const glm::vec3 v3Target = _v3Rotation * _fAngle;
    Transform* pivot = m_transRotationParent.get();
    // Leaves before the lock is taken; otherwise a cube without a pivot would stay busy.
    if (!pivot) co_return;
    m_bRotating = true;
    // The pivot still holds the turn and place of the previous roll. Were the cube still its
    // child, resetting the pivot would drag the cube along.
    trans()->setParent(nullptr);
    pivot->setRotation(glm::quat(1, 0, 0, 0));
    pivot->setPosition(_v3Point);
    trans()->setParent(pivot);
    float fElapsed = 0.0f;
    // The time is advanced before the curve is read, so the last pass can ask for a progress above
    // 1: with 0.5 s and steps of 0.2 s the passes read 0.4, 0.8 and 1.2. While dt is 0 the roll
    // simply waits.
    while (fElapsed <= m_fRotationTime) {
        fElapsed += world().time().dt;
        const float fT = m_animCurveRot.evaluate(fElapsed / m_fRotationTime);
        pivot->setLocalRotation(quatFromEuler(v3LerpNoClamp(glm::vec3(0.0f), v3Target, fT)));
        co_await wait::frame();
    }
    // A scene's curve need not end at exactly 1: the cube must rest on the exact quarter turn.
    pivot->setLocalRotation(quatFromEuler(v3Target));
    postRotation(_v3Point, _v3Rotation, _fAngle, _bNoBack);
}

Routine RollingCube::cacheInput(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle) {
    // The point was built from the cube's position at the swipe, and this is called for before the
    // cube moves on, so the subtraction gives back the bare offset to the edge, such as (0.5,
    // -0.5, 0), ready to be added to the resting position.
    const glm::vec3 v3Offset = _v3Point - trans()->position();
    float fElapsed = 0.0f;
    while (fElapsed < m_fInputCacheTime) {
        fElapsed += world().time().dt;
        if (!m_bRotating) {
            // The swipe was judged from where the cube stood mid-roll; from where it rests now
            // the same roll may lead off the roll area.
            const glm::vec3 v3Pivot = trans()->position() + v3Offset;
            if (bMayRollAbout(v3Pivot)) startRoutine(rotate(v3Pivot, _v3Rotation, _fAngle, false));
            co_return;
        }
        // When the time runs out the swipe is dropped without a trace. This also happens to one
        // made while a finished present keeps m_bRotating set for longer than the wait.
        co_await wait::frame();
    }
}

Transform& RollingCube::transBottomSide() const {
    for (const auto& side : m_arTransSides)
        if (side && side->position().y < kBottomHeight) return *side;
    return *trans();
}

Transform* RollingCube::transPaperBelow() const {
    auto& physics = Physics::of(world());
    // The roll moved the cube within this frame; the physics world must see where it ended.
    physics.syncTransforms();
    const auto hit = physics.raycast(Ray{trans()->position(), {0, -1, 0}}, kRayLength,
                                     static_cast<LayerMask>(m_layerMaskWrap));
    // The object that carries the collider is taken as the piece itself: callers reparent it,
    // switch it off or read its position.
    return hit ? &hit->collider->object().transform() : nullptr;
}

// --- Wrappable ---------------------------------------------------------------------------------

void Wrappable::visit(FieldVisitor& v) {
    RollingCube::visit(v);
    v.field("m_iSidesWrapped", m_iSidesWrapped);
    v.field("m_iWrapsUsed", m_iWrapsUsed);
    v.field("m_boxColRollArea", m_boxColRollArea);
    v.field("m_iScore", m_iScore);
    v.field("m_particleSystemSwirl", m_particleSystemSwirl);
    v.field("m_gameModeWrapping", m_gameModeWrapping);
    v.field("m_goVis", m_goVis);
    v.field("m_effectWrap", m_effectWrap);
    v.field("m_effectWaste", m_effectWaste);
    v.field("m_effectLand", m_effectLand);
    v.field("m_effectBonus", m_effectBonus);
    v.op("wrapFinished", [this] { wrapFinished(); });
}

void Wrappable::onCreate() {
    RollingCube::onCreate();
    const auto missing = [this](const char* field) {
        logError(fmt::format("{}: Wrappable: {} is not set", object().path(), field));
    };
    if (!m_gameModeWrapping) missing("m_gameModeWrapping");
    if (!m_boxColRollArea) missing("m_boxColRollArea");
}

// The tested point is the edge between two cells, not the cell the roll ends on: from x = 2 to the
// right it is x = 2.5. It lies at floor height, so the box must reach down to y = 0. Without a box
// every roll is refused.
bool Wrappable::bMayRollAbout(glm::vec3 _v3Point) const {
    return m_boxColRollArea && m_boxColRollArea->bounds().contains(_v3Point);
}

void Wrappable::postRotation(glm::vec3, glm::vec3, float, bool) {
    Transform& bottom = transBottomSide();
    Transform* paper = transPaperBelow();
    if (!paper) {
        playAt(m_effectLand, bottom.position());
        m_bRotating = false;
        return;
    }
    // A child on the downward side means it was wrapped earlier. The piece on the floor is then
    // only switched off and stays with its layout, which turns it on again in reset().
    if (bottom.childCount() > 0) {
        playAt(m_effectWaste, paper->position());
        addScore(-1);
        paper->object().setActive(false);
    } else {
        wrap(bottom, *paper);
        // Returning before the count below matters when the present is completed with the layout's
        // last piece: with six pieces and no waste, the sixth would give 6 >= 6 and fail the
        // layout just won.
        if (m_iSidesWrapped >= 6) return; // busy until the swirl has played and the reset came
    }
    ++m_iWrapsUsed;
    if (m_gameModeWrapping && m_iWrapsUsed >= m_gameModeWrapping->m_iWraps)
        m_gameModeWrapping->failedDifficulty();
    m_bRotating = false;
}

void Wrappable::wrap(Transform& _transBottom, Transform& _transPaper) {
    _transPaper.setParent(&_transBottom);
    // Leaving the paper layers keeps later rays from hitting this piece on the cube instead of one
    // on the floor, provided the cube's own layer is not in m_layerMaskWrap.
    _transPaper.object().setLayer(object().layer());
    ++m_iSidesWrapped;
    playAt(m_effectWrap, _transPaper.position());
    addScore(1);
    if (m_iSidesWrapped < 6) return;
    logLine("Play Particle");
    if (m_goVis) m_goVis->setActive(false);
    float fSwirl = 0.0f;
    if (m_particleSystemSwirl) {
        m_particleSystemSwirl->play();
        fSwirl = m_particleSystemSwirl->duration;
    }
    // Without a swirl the delay is 0, but the finish still goes through the same call, so the
    // bonus and the next layout do not depend on the effect.
    delay(fSwirl, [this] { wrapFinished(); });
}

void Wrappable::wrapFinished() {
    playAt(m_effectBonus, trans()->position());
    addScore(m_iScore);
    if (m_gameModeWrapping) m_gameModeWrapping->nextLayout();
}

void Wrappable::addScore(int _iValue) {
    if (m_gameModeWrapping) m_gameModeWrapping->addScore(_iValue);
}

void Wrappable::reset() {
    // Works in either order with WrapLayout::reset(): if the layout goes first, its pieces have
    // already left the sides and none of them is switched off here.
    dropPaper(m_arTransSides);
    if (m_particleSystemSwirl) stopAndClear(*m_particleSystemSwirl);
    m_bRotating = false;
    m_iSidesWrapped = 0;
    m_iWrapsUsed = 0;
    if (m_goVis) m_goVis->setActive(true);
    trans()->setPosition(m_v3StartPos);
}

bool Wrappable::bSideWrapped(glm::vec3 _v3Direction) const {
    for (const auto& side : m_arTransSides)
        if (side && glm::dot(side->position() - trans()->position(), _v3Direction) > 0.25f)
            return side->childCount() > 0;
    return false;
}

// --- WrapHint ----------------------------------------------------------------------------------

void WrapHint::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_wrappable", m_wrappable);
    v.field("m_arGoWrapped", m_arGoWrapped);
    v.field("m_arGoOpen", m_arGoOpen);
}

void WrapHint::onAfterFrame() {
    const Wrappable* present = m_wrappable.get();
    const bool bResting = present && !present->m_bRotating;
    if (bResting) {
        const glm::vec3 at = present->trans()->position();
        transform().setPosition({at.x, 0.0f, at.z});
    }
    // The order must match both mark lists, as the index is shared. Lists that are shorter or have
    // empty entries just show fewer marks.
    static const glm::vec3 kWays[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (std::size_t i = 0; i < std::size(kWays); ++i) {
        const bool bWrapped = bResting && present->bSideWrapped(kWays[i]);
        if (i < m_arGoWrapped.size() && m_arGoWrapped[i]) m_arGoWrapped[i]->setActive(bResting && bWrapped);
        // bWrapped is also false while the present rolls or is absent, so bResting is needed here
        // to keep the open marks from all showing then.
        if (i < m_arGoOpen.size() && m_arGoOpen[i]) m_arGoOpen[i]->setActive(bResting && !bWrapped);
    }
}

// --- WrapLayout --------------------------------------------------------------------------------

void WrapLayout::visit(FieldVisitor& v) {
    Resetable::visit(v);
    v.field("m_gameMode", m_gameMode);
    v.field("m_liTransChildren", m_liTransChildren);
    v.field("m_liV3StartPos", m_liV3StartPos);
    v.field("m_liQuatRotations", m_liQuatRotations);
    v.field("m_liILayer", m_liILayer);
    v.field("m_iWraps", m_iWraps);
}

// Unwrapped pieces go to the top level; a layout that comes in play finds room there.
void WrapLayout::onPrepare() { world().reserveChildren(nullptr, object().children().size()); }

void WrapLayout::onCreate() {
    Resetable::onCreate();
    notePieces();
    if (!m_gameMode) logError(fmt::format("{}: WrapLayout: m_gameMode is not set", object().path()));
}

void WrapLayout::notePieces() {
    // A second pass during play would lose pieces: with eight pieces and three stuck to the
    // present, only five would still be children here, and the count and start places would be
    // wrong.
    if (m_bPiecesNoted) return;
    m_bPiecesNoted = true;
    // The four lists run in parallel, one index per piece, so they are emptied and filled
    // together; reset() relies on it.
    m_liTransChildren.clear();
    m_liV3StartPos.clear();
    m_liQuatRotations.clear();
    m_liILayer.clear();
    for (auto& child : object().children()) {
        Transform& piece = child->transform();
        m_liTransChildren.emplace_back(&piece);
        m_liV3StartPos.push_back(piece.position());
        m_liQuatRotations.push_back(piece.rotation());
        m_liILayer.push_back(child->layer());
    }
    m_iWraps = static_cast<int>(m_liTransChildren.size());
}

void WrapLayout::onEnable() {
    // Needs notePieces() to have run. With a count of 0, the first piece used would already
    // satisfy 1 >= 0 in Wrappable::postRotation() and fail the layout.
    if (m_gameMode) m_gameMode->m_iWraps = m_iWraps;
}

void WrapLayout::reset() {
    for (std::size_t i = 0; i < m_liTransChildren.size(); ++i) {
        Transform* piece = m_liTransChildren[i].get();
        if (!piece) continue;
        piece->object().setActive(true);
        // A piece that was stuck to the present carries the present's layer; its noted layer makes
        // it visible to the paper ray again.
        piece->object().setLayer(m_liILayer[i]);
        piece->setParent(trans());
        // Place and rotation were noted in world terms and are written after the parent is set, so
        // the new parent cannot shift them.
        piece->setPosition(m_liV3StartPos[i]);
        piece->setRotation(m_liQuatRotations[i]);
    }
}

// --- UnWrappable -------------------------------------------------------------------------------

void UnWrappable::visit(FieldVisitor& v) {
    RollingCube::visit(v);
    v.field("m_iLayerWrap", m_iLayerWrap);
    v.field("m_transLayout", m_transLayout);
}

void UnWrappable::postRotation(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle, bool _bNoBack) {
    Transform& bottom = transBottomSide();
    if (!transPaperBelow() && bottom.childCount() > 0) {
        Transform& paper = bottom.child(0);
        paper.setParent(m_transLayout.get());
        // Once on a layer that m_layerMaskWrap includes, the dropped piece is found by the ray,
        // and its cell counts as occupied from then on.
        paper.object().setLayer(m_iLayerWrap);
        m_bRotating = false;
    } else if (!_bNoBack) {
        // Same edge, opposite angle, so the cube returns to the cell it came from. The flag stops
        // it from rolling back and forth for ever, and m_bRotating stays set so no waiting swipe
        // slips in between. The return also ends in this method, so paper can still drop if that
        // cell is empty.
        startRoutine(rotate(_v3Point, _v3Rotation, -_fAngle, true));
    } else {
        m_bRotating = false;
    }
}

void UnWrappable::reset() {
    dropPaper(m_arTransSides);
    trans()->setPosition(m_v3StartPos);
}

} // namespace yb
