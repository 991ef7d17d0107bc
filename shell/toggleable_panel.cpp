/*
 * Shows or hides a panel by starting its tweens together and waiting in one routine,
 * delayResponse, which then ends the transition, runs the queued callbacks and deactivates a
 * hidden panel. Both toggle overloads rely on heading(), which gives the target state during a
 * transition and the panel's own active flag otherwise.
 */
#include "shell/toggleable_panel.h"

#include <algorithm>

namespace yb {

void UIToggleablePanel::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_panel", m_panel);
    v.field("m_arTweens", m_arTweens);
    v.op("toggle", [this] { toggle(); });
    v.op("show", [this] { toggle(true); });
    v.op("hide", [this] { toggle(false); });
}

void UIToggleablePanel::onCreate() {
    TLBehaviour::onCreate();
    // The tweens run side by side, so the wait is the longest duration, not the sum: 0.2 and 0.5
    // seconds give 0.5.
    for (auto& tween : m_arTweens)
        if (tween) m_fDelay = std::max(m_fDelay, tween->duration());
}

// A panel hidden in the scene has not run this behaviour's creation step yet when it is first
// shown, so the own panel is looked up here too.
SceneObject* UIToggleablePanel::panelObject() const {
    if (m_panel) return &m_panel->object();
    auto* own = object().getComponent<UiPanel>();
    return own ? &own->object() : nullptr;
}

bool UIToggleablePanel::heading() const {
    if (m_bInTransition) return m_bTarget;
    SceneObject* panel = panelObject();
    return panel && panel->activeSelf();
}

void UIToggleablePanel::toggle(ToggleCallback _callback) {
    toggle(!heading(), std::move(_callback));
}

void UIToggleablePanel::toggle(bool _bState, ToggleCallback _callback) {
    if (_callback) m_toggleCallback.push_back(std::move(_callback));
    SceneObject* panel = panelObject();
    if (!panel || heading() == _bState) return;
    // The wait of a reversed transition must end here; a hide left running would deactivate the
    // panel that is now being shown. Its queued callbacks stay and run when this transition ends.
    stopAllRoutines();
    m_bInTransition = true;
    m_bTarget = _bState;
    // Hiding leaves the panel active until delayResponse is done, so the backward tweens can be
    // seen.
    if (_bState) panel->setActive(true);
    for (auto& tween : m_arTweens) {
        if (!tween) continue;
        tween->setEnabled(true);
        tween->play(_bState);
    }
    startRoutine(delayResponse(_bState));
}

Routine UIToggleablePanel::delayResponse(bool _bState) {
    const double end = world().time().realTime + m_fDelay;
    while (world().time().realTime < end)
        co_await wait::frame();
    m_bInTransition = false;
    // The list is taken out first, so a callback that calls toggle() adds to a fresh list and not
    // to the one being walked.
    auto callbacks = std::exchange(m_toggleCallback, {});
    for (auto& callback : callbacks)
        callback();
    if (!_bState)
        if (SceneObject* panel = panelObject()) panel->setActive(false);
}

} // namespace yb
