#pragma once
// Commands perform one action when triggered; scenes wire triggers (a tap, a gamepad button,
// another command) to them so that simple interactions need no code of their own.
#include "engine/input/input.h"
#include "toolkit/tl_behaviour.h"

namespace yb {

class TLCommand : public TLBehaviour {
    YB_COMPONENT(TLCommand)
public:
    // Performs the action; every concrete command replaces it.
    virtual void trigger();
    // Calls trigger() after _fDelay seconds of scaled game time. Several may be pending; each
    // fires once, unless this command's sequences stop first.
    void trigger(float _fDelay);
    Routine triggerDelay(float _fDelay);
};

// Shows or hides its own object: the own flag becomes the opposite of its effective activity.
class CmdToggleActivity : public TLCommand {
    YB_COMPONENT(CmdToggleActivity)
public:
    Ref<SceneObject> m_goThis; // filled by the creation step

    void onCreate() override;
    using TLCommand::trigger;
    void trigger() override;
};

// Passes the trigger on to another command, optionally the first time only.
class TriggerRelay : public TLCommand {
    YB_COMPONENT(TriggerRelay)
public:
    Ref<TLCommand> m_next;
    bool m_bOnce = false;
    bool m_bTriggered = false;

    void visit(FieldVisitor& v) override;
    using TLCommand::trigger;
    void trigger() override;
};

// Fires a command once per press of a gamepad button.
class GamePadButtonCommand : public Behaviour {
    YB_COMPONENT(GamePadButtonCommand)
public:
    GamepadButton m_button = GamepadButton::A;
    GamepadIndex m_index = GamepadIndex::Any;
    Ref<TLCommand> m_command;

    void visit(FieldVisitor& v) override;
    void onFrame() override;
};

// Destroys its own object when asked (from animation events or buttons).
class DestroyObj : public Behaviour {
    YB_COMPONENT(DestroyObj)
public:
    void destroy();
    void visit(FieldVisitor& v) override;
};

} // namespace yb
