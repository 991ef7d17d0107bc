/*
 * Drives scene feedback by writing local positions, restarting tweens and building curves.
 * Contacts and triggers pass through their flags to play(), which restarts the listed tweens and
 * then requests the sound. The camera shake works apart from the tweens: it records a rest
 * position at creation, offsets from it while its flag is set, and returns to it when stopped.
 */
#include "toolkit/tweens.h"

#include "engine/core/transform.h"
#include "toolkit/one_shot_sound.h"

#include <cmath>

namespace yb {

// --- TweenPositionLocal ----------------------------------------------------------------------

void TweenPositionLocal::visit(FieldVisitor& v) {
    Tween::visit(v);
    v.field("from", from);
    v.field("to", to);
    v.field("worldSpace", worldSpace);
    v.field("mTrans", mTrans);
    v.field("mRect", mRect);
}

void TweenPositionLocal::OnUpdate(float factor, bool) {
    // Weighting both ends gives exactly `from` at 0 and `to` at 1. A factor outside that range
    // overshoots: from 10 to 20, 1.1 gives 21.
    setValue(from * (1 - factor) + to * factor);
}

Transform& TweenPositionLocal::cachedTransform() {
    if (!mTrans) mTrans = &transform();
    return *mTrans;
}

glm::vec3 TweenPositionLocal::value() {
    return cachedTransform().localPosition();
}

void TweenPositionLocal::setValue(const glm::vec3& _v3) {
    if (!worldSpace) logLine("SetPosFalse");
    cachedTransform().setLocalPosition(_v3);
}

// --- JuiceTween ------------------------------------------------------------------------------

void JuiceTween::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_arTweens", m_arTweens);
    v.field("m_audioClip", m_audioClip);
    v.op("playTween", [this] { playTween(); });
    v.op("playSound", [this] { playSound(); });
}

void JuiceTween::playTween() {
    for (auto& tween : m_arTweens) {
        if (!tween) {
            logLine("A Tween on " + object().name() + "is missing.");
            continue;
        }
        tween->resetToBeginning();
        tween->setEnabled(true);
        tween->playForward();
    }
}

void JuiceTween::playSound() {
    if (m_audioClip) playOneShotSound(m_audioClip);
}

void CollisionTween::visit(FieldVisitor& v) {
    JuiceTween::visit(v);
    v.field("m_bOnCollision", m_bOnCollision);
    v.field("m_bOnTrigger", m_bOnTrigger);
}

void CollisionTween::onContactBegin(const Contact&) {
    if (m_bOnCollision) play();
}

void CollisionTween::onTriggerEnter(Collider&) {
    if (m_bOnTrigger) play();
}

void CollisionTween::play() {
    playTween();
    playSound();
}

// --- CamShake --------------------------------------------------------------------------------

void CamShake::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("camTransform", camTransform);
    v.field("m_bAutoShake", m_bAutoShake);
    v.field("m_fShakeAmount", m_fShakeAmount);
    v.op("Start", [this] { Start(); });
    v.op("Stop", [this] { Stop(); });
}

void CamShake::onCreate() {
    instance = this;
    if (!camTransform) camTransform = &transform();
    originalPos = camTransform->localPosition();
    if (m_bAutoShake) m_bShake = true;
}

void CamShake::onFrame() {
    if (!m_bShake || !camTransform) return;
    // The offset is added to the rest position, not to the current one, so offsets never add up to
    // a drift. Other movement of this transform is overwritten while it shakes.
    camTransform->setLocalPosition(originalPos + world().random().insideUnitSphere() * m_fShakeAmount);
}

void CamShake::Start(float _fShakeAmount) {
    m_bShake = true;
    // The radius stays in force for later calls of Start() without an argument.
    m_fShakeAmount = _fShakeAmount;
}

void CamShake::Stop() {
    m_bShake = false;
    if (camTransform) camTransform->setLocalPosition(originalPos);
}

// --- AnimationCurveExtensions ----------------------------------------------------------------

Curve AnimationCurveExtensions::easeBounceOut(int _iBounces, float _fBounce) {
    const int n = _iBounces;
    const float k = _fBounce;
    Curve curve;
    curve.addKey({0, 0, 0, 0});
    if (n < 1) return curve;
    // Time is measured in units of the shortest gap. With n = 3, d is 7 + 4 = 11, and the keys of
    // value 1 lie at 10/11, 8/11 and 4/11, added in that order.
    const float d = std::exp2(float(n)) - 1 + std::exp2(float(n - 1));
    for (int j = 0; j < n; ++j) {
        const float s = std::exp2(float(j + 1)) - 1;
        // The slope into key j mirrors the slope out of the key before it in time, so each arc
        // between two keys is symmetric. The first rise has its own slope, which _fBounce does not
        // scale.
        const float inTangent = j < n - 1 ? k * std::exp2(-float(n - 2 - j)) : std::exp2(n / 2.0f);
        const float outTangent = -k * std::exp2(-float(n - 1 - j));
        curve.addKey({1 - s / d, 1, inTangent, outTangent});
    }
    return curve;
}

} // namespace yb
