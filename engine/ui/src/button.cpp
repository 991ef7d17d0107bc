/*
 * Gives a widget its pressed and hovered looks and runs the actions tied to a click. Pointer code
 * moves the button between states through setState(), which recolours the target from the normal
 * colour stored at creation. A click first runs the bindings from the scene, each of which calls a
 * named operation on a component, and then the listeners added in code.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

#include <fmt/format.h>

namespace yb {

void UiOperationBinding::visit(FieldVisitor& v) {
    v.field("m_target", m_target);
    v.field("m_strOperation", m_strOperation);
}

void UiOperationBinding::invoke(const SceneObject& owner) const {
    Component* target = m_target.get();
    if (!target) {
        logError(fmt::format("button '{}': the target of '{}' is missing", owner.path(), m_strOperation));
        return;
    }
    if (!invokeOperation(*target, m_strOperation))
        logError(fmt::format("button '{}': {} has no operation '{}'", owner.path(), target->typeName(),
                             m_strOperation));
}

void UiButton::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_target", m_target);
    v.field("m_colHover", m_colHover);
    v.field("m_colPressed", m_colPressed);
    v.field("m_arOnClick", m_arOnClick);
    v.op("click", [this] { click(); });
}

// An explicit target wins; otherwise the widget on the button's own object is tinted. The result
// can be null, so callers check it.
Widget* UiButton::target() const {
    if (auto* w = m_target.get()) return w;
    return object().getComponent<Widget>();
}

void UiButton::onCreate() {
    // The colour is read once, here. A colour given to the widget later is replaced at the next
    // change of state.
    if (auto* w = target()) m_colNormal = w->color();
    if (!object().getComponent<Widget>())
        logError(fmt::format("button '{}': no widget on its object to press", object().path()));
}

void UiButton::onDisable() {
    setState(UiButtonState::Normal);
}

void UiButton::setState(UiButtonState s) {
    if (s == m_eState) return;
    m_eState = s;
    Widget* w = target();
    if (!w) return;
    switch (s) {
    case UiButtonState::Normal:
        w->setColor(m_colNormal);
        break;
    // The looks tint the button's own colour, so a red button goes darker red, not grey.
    case UiButtonState::Hover:
        w->setColor(m_colNormal * m_colHover);
        break;
    case UiButtonState::Pressed:
        w->setColor(m_colNormal * m_colPressed);
        break;
    }
}

void UiButton::onReleased() {
    // The look is reset before the click because the click may destroy this button.
    setState(UiButtonState::Normal);
    click();
}

void UiButton::click() {
    // Copies: a binding may load a scene or destroy this button while the list runs.
    auto bindings = m_arOnClick;
    auto listeners = onClicked;
    // Turns null if a binding destroys the object, which skips the remaining bindings; the copied
    // listeners still run.
    Ref<SceneObject> self(&object());
    for (auto& b : bindings)
        if (self) b.invoke(*self);
    for (auto& l : listeners)
        if (l) l();
}

} // namespace yb
