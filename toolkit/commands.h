#pragma once
// Commands perform one action when triggered; scenes wire triggers (a tap, a gamepad button,
// another command) to them so that simple interactions need no code of their own.
#include "engine/input/input.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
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

// Switches a body between kinematic and dynamic; a body that turns dynamic is woken so that it
// starts moving at once.
class CmdToggleKinematic : public TLCommand {
    YB_COMPONENT(CmdToggleKinematic)
public:
    Ref<Rigidbody> m_rigidTarget; // may be absent: then triggering does nothing

    void visit(FieldVisitor& v) override;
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

// A press that begins on a collider fires the first command on the collider's object. Only while
// the game runs (see gameIsPaused); for game scenes.
class TriggerOnTouch : public TLBehaviour {
    YB_COMPONENT(TriggerOnTouch)
public:
    Ref<Camera> m_cam;     // taps are cast through it; without one nothing is cast
    int m_layerMask = -1;  // bit n set: layer n may be hit; -1 every layer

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

// Destroys the object of whatever collider enters its trigger volume.
class DestroyTrigger : public Behaviour {
    YB_COMPONENT(DestroyTrigger)
public:
    void onTriggerEnter(Collider& _other) override;
};

// Destroys its own object when something enters its trigger volume.
class DestroyOnTrigger : public Behaviour {
    YB_COMPONENT(DestroyOnTrigger)
public:
    void onTriggerEnter(Collider& _other) override;
};

} // namespace yb
