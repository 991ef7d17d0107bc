#pragma once
// Buttons: a look for hover and press, and clicks bound in scene data to bindable operations
// of behaviours. A button needs a widget on its own object: that rectangle is what is hit.
#include "engine/core/component.h"
#include "engine/ui/widget.h"

#include <functional>
#include <string>
#include <vector>

namespace yb {

// One click binding: the operation `m_strOperation` that `m_target` declares in its visit().
// Scene files write {"m_target": {"ref": "Menu", "component": "MenuStart"},
// "m_strOperation": "clickCalendar"}.
struct UiOperationBinding {
    Ref<Component> m_target;
    std::string m_strOperation;
    void visit(FieldVisitor& v);
    // Runs the operation; a missing target or operation is an error line naming `owner`.
    void invoke(const SceneObject& owner) const;
};

enum class UiButtonState { Normal, Hover, Pressed };

class UiButton final : public Behaviour {
    YB_COMPONENT(UiButton)
public:
    Ref<Widget> m_target;                        // the widget tinted; the widget on this object if empty
    Color m_colHover{0.9f, 0.9f, 0.9f, 1};       // tints the normal colour while hovered
    Color m_colPressed{0.7f, 0.7f, 0.7f, 1};     // tints the normal colour while pressed
    std::vector<UiOperationBinding> m_arOnClick; // run in order on every click

    // Code listeners, run after the scene bindings (behaviours on the button's object use it).
    std::vector<std::function<void()>> onClicked;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onDisable() override;

    // The tint the target shows at rest: taken from the target at creation.
    const Color& normalColor() const { return m_colNormal; }
    UiButtonState state() const { return m_eState; }
    void setState(UiButtonState s);

    // Runs the bindings and listeners. Press routing calls it.
    void click();
    // A press and release on the object itself (the headless runner's `click`) is a click.
    void onPressed() override { setState(UiButtonState::Pressed); }
    void onReleased() override;

private:
    Widget* target() const;
    Color m_colNormal;
    UiButtonState m_eState = UiButtonState::Normal;
};

} // namespace yb
