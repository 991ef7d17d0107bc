#pragma once
// Every menu panel is shown and hidden through this: showing activates it and plays its tweens
// forward; hiding plays them back and deactivates it once the longest has had time to finish.
// Transitions run on real time, so they work while a game is frozen.
#include "engine/ui/panel.h"
#include "engine/ui/tween.h"
#include "toolkit/tl_behaviour.h"

#include <functional>
#include <vector>

namespace yb {

class UIToggleablePanel : public TLBehaviour {
    YB_COMPONENT(UIToggleablePanel)
public:
    using ToggleCallback = std::function<void()>;

    Ref<UiPanel> m_panel; // empty: the panel on this object
    std::vector<Ref<Tween>> m_arTweens;
    float m_fDelay = 0.0f; // the longest tween, computed at creation
    // Waiting for the end of the next completed transition, in the order added.
    std::vector<ToggleCallback> m_toggleCallback;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    float fDelay() const { return m_fDelay; }

    // Shows a hidden panel, hides a shown one; a panel in transition counts as the state it is
    // heading for, so a show during a hide turns it back.
    void toggle(ToggleCallback _callback = {});
    // A request for the state the panel has (or is heading for) only queues the callback.
    void toggle(bool _bState, ToggleCallback _callback = {});
    Routine delayResponse(bool _bState);
    void onDisable() override { m_bInTransition = false; }

private:
    SceneObject* panelObject() const;
    bool heading() const;
    bool m_bInTransition = false;
    bool m_bTarget = false;
};

} // namespace yb
