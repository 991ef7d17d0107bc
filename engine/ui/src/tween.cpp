/*
 * Moves a factor between 0 and 1 over time and lets subclasses turn it into a position, scale,
 * rotation, alpha or colour. While enabled, onFrame runs advance and then sample, which passes the
 * factor through m_acCurve to OnUpdate; the subclasses here supply value() and setValue() for the
 * property they drive. play sets the direction and enables the component without moving m_fFactor,
 * so a run can turn round mid-way. A Once run disables the component when it arrives and then
 * calls onFinished.
 */
#include "engine/ui/tween.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>

namespace yb {

void Tween::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_fDuration", m_fDuration);
    v.field("m_fDelay", m_fDelay);
    v.field("m_acCurve", m_acCurve);
    v.field("m_eStyle", m_eStyle);
    v.field("m_bIgnoreTimeScale", m_bIgnoreTimeScale);
}

void Tween::onFrame() {
    const Time& t = world().time();
    advance(m_bIgnoreTimeScale ? t.unscaledDt : t.dt);
}

void Tween::play(bool forward) {
    m_iDirection = forward ? 1 : -1;
    // A run that starts from its resting end waits for the delay; a turn mid-way does not.
    bool atStart = forward ? m_fFactor <= 0 : m_fFactor >= 1;
    if (atStart) {
        m_fDelayLeft = m_fDelay;
        // Show the start value now, not one frame late: a panel shown this frame must not
        // flash at its laid-out place first.
        sample(m_fFactor, false);
    }
    setEnabled(true);
}

void Tween::resetToBeginning() {
    m_fFactor = 0;
    m_iDirection = 1;
    m_fDelayLeft = m_fDelay;
    sample(0, false);
}

// Jumps to a place in the run without touching the direction, the remaining delay or the enabled
// state, so an enabled tween goes on from there.
void Tween::setTimeFactor(float factor) {
    m_fFactor = std::clamp(factor, 0.0f, 1.0f);
    sample(m_fFactor, false);
}

void Tween::sample(float timeFactor, bool isFinished) { OnUpdate(m_acCurve.evaluate(timeFactor), isFinished); }

void Tween::advance(float dt) {
    if (m_fDelayLeft > 0) {
        m_fDelayLeft -= dt;
        if (m_fDelayLeft > 0) return;
        // With 0.01 s of delay left and a step of 0.03 s, m_fDelayLeft becomes -0.02 and the run
        // starts with 0.02 s.
        dt = -m_fDelayLeft; // the rest of this step already counts
        m_fDelayLeft = 0;
    }
    // A duration of 0 covers the whole range in one step, without a division by zero.
    float step = m_fDuration > 0 ? dt / m_fDuration : 1.0f;
    m_fFactor += float(m_iDirection) * step;
    switch (m_eStyle) {
    case TweenStyle::Once:
        if (m_iDirection > 0 ? m_fFactor >= 1 : m_fFactor <= 0) {
            m_fFactor = std::clamp(m_fFactor, 0.0f, 1.0f);
            sample(m_fFactor, true);
            finish();
            return;
        }
        break;
    case TweenStyle::Loop:
        // Keeps the fraction: 1.25 goes on at 0.25, and backwards -0.25 goes on at 0.75.
        m_fFactor -= std::floor(m_fFactor);
        break;
    case TweenStyle::PingPong:
        if (m_fFactor > 1) {
            // Reflects the overshoot instead of dropping it: 1.2 becomes 0.8 on the way back. The
            // clamp below catches a step of more than a whole run, such as 2.5, which reflects to
            // -0.5.
            m_fFactor = 2 - m_fFactor;
            m_iDirection = -1;
        } else if (m_fFactor < 0) {
            m_fFactor = -m_fFactor;
            m_iDirection = 1;
        }
        m_fFactor = std::clamp(m_fFactor, 0.0f, 1.0f);
        break;
    }
    sample(m_fFactor, false);
}

void Tween::finish() {
    // Disabled before the callbacks run, so a callback that calls play() again leaves the tween
    // enabled.
    setEnabled(false);
    auto callbacks = onFinished; // a callback may add or clear listeners
    for (auto& cb : callbacks)
        if (cb) cb();
}

namespace {

// updateLayout overwrites the local position of an anchored widget, so TweenPosition has to drive
// m_v3AnchorOffset there; null means the transform can be set directly.
Widget* anchoredWidget(const SceneObject& o) {
    auto* w = o.getComponent<Widget>();
    return w && w->m_eAnchor != UiAnchor::None ? w : nullptr;
}

void reportMissing(const Component& tween, const char* what) {
    logError(fmt::format("{} on '{}': no {} on its object", tween.typeName(), tween.object().path(), what));
}

} // namespace

void TweenPosition::visit(FieldVisitor& v) {
    TweenBetween::visit(v);
    v.field("worldSpace", worldSpace);
}

glm::vec3 TweenPosition::value() const {
    if (worldSpace) return transform().position();
    if (auto* w = anchoredWidget(object())) return w->m_v3AnchorOffset;
    return transform().localPosition();
}

void TweenPosition::setValue(const glm::vec3& p) {
    if (worldSpace) {
        transform().setPosition(p);
    } else if (auto* w = anchoredWidget(object())) {
        w->m_v3AnchorOffset = p;
        w->updateLayout();
    } else {
        transform().setLocalPosition(p);
    }
}

glm::vec3 TweenScale::value() const { return transform().localScale(); }
void TweenScale::setValue(const glm::vec3& s) { transform().setLocalScale(s); }

glm::vec3 TweenRotation::value() const { return transform().localEulerAngles(); }
void TweenRotation::setValue(const glm::vec3& degrees) { transform().setLocalEulerAngles(degrees); }

void TweenAlpha::onCreate() {
    Tween::onCreate();
    if (!object().getComponent<UiPanel>() && !object().getComponent<Widget>()) reportMissing(*this, "panel or widget");
}

// The panel wins when the object has both; setValue uses the same order, so reading and writing
// address the same alpha.
float TweenAlpha::value() const {
    if (auto* p = object().getComponent<UiPanel>()) return p->alpha();
    if (auto* w = object().getComponent<Widget>()) return w->alpha();
    return 0;
}

void TweenAlpha::setValue(const float& a) {
    if (auto* p = object().getComponent<UiPanel>()) p->setAlpha(a);
    else if (auto* w = object().getComponent<Widget>()) w->setAlpha(a);
}

void TweenColor::onCreate() {
    Tween::onCreate();
    if (!object().getComponent<Widget>()) reportMissing(*this, "widget");
}

Color TweenColor::value() const {
    auto* w = object().getComponent<Widget>();
    return w ? w->color() : Color{};
}

void TweenColor::setValue(const Color& c) {
    if (auto* w = object().getComponent<Widget>()) w->setColor(c);
}

} // namespace yb
