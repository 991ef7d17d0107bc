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

void Tween::setTimeFactor(float factor) {
    m_fFactor = std::clamp(factor, 0.0f, 1.0f);
    sample(m_fFactor, false);
}

void Tween::sample(float timeFactor, bool isFinished) { OnUpdate(m_acCurve.evaluate(timeFactor), isFinished); }

void Tween::advance(float dt) {
    if (m_fDelayLeft > 0) {
        m_fDelayLeft -= dt;
        if (m_fDelayLeft > 0) return;
        dt = -m_fDelayLeft; // the rest of this step already counts
        m_fDelayLeft = 0;
    }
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
        m_fFactor -= std::floor(m_fFactor);
        break;
    case TweenStyle::PingPong:
        if (m_fFactor > 1) {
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
    setEnabled(false);
    auto callbacks = onFinished; // a callback may add or clear listeners
    for (auto& cb : callbacks)
        if (cb) cb();
}

namespace {

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Widget* anchoredWidget(const SceneObject& o) {
    auto* w = o.getComponent<Widget>();
    return w && w->m_eAnchor != UiAnchor::None ? w : nullptr;
}

void reportMissing(const Component& tween, const char* what) {
    logError(fmt::format("{} on '{}': no {} on its object", tween.typeName(), tween.object().path(), what));
}

} // namespace

void TweenPosition::visit(FieldVisitor& v) {
    Tween::visit(v);
    v.field("from", from);
    v.field("to", to);
    v.field("worldSpace", worldSpace);
}

void TweenPosition::OnUpdate(float factor, bool) { setValue(from * (1 - factor) + to * factor); }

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

void TweenScale::visit(FieldVisitor& v) {
    Tween::visit(v);
    v.field("from", from);
    v.field("to", to);
}

void TweenScale::OnUpdate(float factor, bool) { transform().setLocalScale(from * (1 - factor) + to * factor); }
void TweenScale::SetStartToCurrentValue() { from = transform().localScale(); }
void TweenScale::SetEndToCurrentValue() { to = transform().localScale(); }

void TweenRotation::visit(FieldVisitor& v) {
    Tween::visit(v);
    v.field("from", from);
    v.field("to", to);
}

void TweenRotation::OnUpdate(float factor, bool) {
    transform().setLocalEulerAngles(from * (1 - factor) + to * factor);
}
void TweenRotation::SetStartToCurrentValue() { from = transform().localEulerAngles(); }
void TweenRotation::SetEndToCurrentValue() { to = transform().localEulerAngles(); }

void TweenAlpha::visit(FieldVisitor& v) {
    Tween::visit(v);
    v.field("from", from);
    v.field("to", to);
}

void TweenAlpha::onCreate() {
    Tween::onCreate();
    if (!object().getComponent<UiPanel>() && !object().getComponent<Widget>()) reportMissing(*this, "panel or widget");
}

void TweenAlpha::OnUpdate(float factor, bool) { setValue(from * (1 - factor) + to * factor); }

float TweenAlpha::value() const {
    if (auto* p = object().getComponent<UiPanel>()) return p->alpha();
    if (auto* w = object().getComponent<Widget>()) return w->alpha();
    return 0;
}

void TweenAlpha::setValue(float a) {
    if (auto* p = object().getComponent<UiPanel>()) p->setAlpha(a);
    else if (auto* w = object().getComponent<Widget>()) w->setAlpha(a);
}

void TweenColor::visit(FieldVisitor& v) {
    Tween::visit(v);
    v.field("from", from);
    v.field("to", to);
}

void TweenColor::onCreate() {
    Tween::onCreate();
    if (!object().getComponent<Widget>()) reportMissing(*this, "widget");
}

void TweenColor::OnUpdate(float factor, bool) {
    if (auto* w = object().getComponent<Widget>()) w->setColor(lerp(from, to, factor));
}
void TweenColor::SetStartToCurrentValue() {
    if (auto* w = object().getComponent<Widget>()) from = w->color();
}
void TweenColor::SetEndToCurrentValue() {
    if (auto* w = object().getComponent<Widget>()) to = w->color();
}

} // namespace yb
