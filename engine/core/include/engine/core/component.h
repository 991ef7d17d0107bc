#pragma once
// Components and behaviours. A component belongs to one scene object for its whole life.
// Behaviours are components with code: the world calls their steps in the frame order of
// world.h and runs their timed sequences (routine.h).
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <memory>
#include <type_traits>

namespace yb {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;

// Put at the top of every concrete component class: names the type for scene files and lets
// the cloner make a blank instance of it.
#define YB_COMPONENT(T)                                                                            \
public:                                                                                            \
    static constexpr const char* kTypeName = #T;                                                   \
    const char* typeName() const override { return kTypeName; }                                    \
    std::shared_ptr<::yb::Component> makeBlank() const override { return std::make_shared<T>(); }  \
    unsigned behaviourHooks() const override { return ::yb::behaviourHooksOf<T>(); }

// The per-frame steps a behaviour type overrides (see behaviourHooksOf); the world calls a
// behaviour only for these, so a behaviour that does nothing a frame costs nothing a frame.
enum BehaviourHook : unsigned {
    kHookFirstFrame = 1u << 0,
    kHookFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookAfterFrame = 1u << 3,
};

class Component : public Referencable {
public:
    virtual const char* typeName() const = 0;
    virtual std::shared_ptr<Component> makeBlank() const = 0;
    virtual unsigned behaviourHooks() const { return 0; }

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Object active in the scene and this component enabled.
    bool isActiveAndEnabled() const;
    bool isCreated() const { return m_created; }

    // Declares the scene fields and bindable operations. Overrides call the base first.
    virtual void visit(FieldVisitor& v);

    // Takes ahead what the component will need in play (a buffer, room in a list) and nothing a
    // player could see: no game logic, no log lines, no random numbers. Runs once, before
    // onCreate, active or not: when its object comes to life (a scene load, a clone) or
    // Pool::prepare makes it; a component added later runs it just before onCreate.
    virtual void onPrepare() {}
    // Lifecycle. onCreate runs once, when the object is first active (scene load, clone, a later
    // activation, or adding the component to an active object). onEnable/onDisable follow
    // activation and the enabled flag; onDestroy runs once if onCreate ran.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class SceneObject;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_prepared = false;
    bool m_created = false;
    bool m_enableNotified = false; // onEnable ran without a matching onDisable
};

class Behaviour : public Component {
public:
    // Runs once, just before the behaviour's first per-frame step (or physics step, if earlier).
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onAfterFrame() {}

    // Physics notifications, sent to every behaviour on both objects involved.
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerLeave(Collider&) {}
    // The primary pointer went down / up over this object's collider (through the main camera),
    // or a script pressed the object itself.
    virtual void onPressed() {}
    virtual void onReleased() {}
    // The application went to the background (true) or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    // Starts a timed sequence owned by this behaviour; its first step runs now. Sequences end
    // when stopped, or when the object is deactivated or destroyed; disabling the behaviour
    // alone does not stop them. Starting one on an inactive object logs an error and drops it.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    int runningRoutines() const { return m_routines; }

private:
    friend class World;
    // The flags sit together so that a behaviour stays as small as it was (the frame walk reads
    // thousands of them).
    bool m_started = false;
    bool m_roomHeld = false;  // prepared ahead: the world's lists hold room for it
    int m_routines = 0;       // live sequences owned by this behaviour
    unsigned m_hooks = 0;     // behaviourHooks(), read once when the world takes the behaviour in
    std::size_t m_slots[4] = {}; // index in each of the world's behaviour lists
};

// A hook counts as overridden when T or a base between T and Behaviour declares it: the member
// pointer then has another class type than Behaviour's own.
template <class T>
constexpr unsigned behaviourHooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        using Step = void (Behaviour::*)();
        unsigned hooks = 0;
        if (!std::is_same_v<decltype(&T::onFirstFrame), Step>) hooks |= kHookFirstFrame;
        if (!std::is_same_v<decltype(&T::onFrame), Step>) hooks |= kHookFrame;
        if (!std::is_same_v<decltype(&T::onPhysicsStep), Step>) hooks |= kHookPhysicsStep;
        if (!std::is_same_v<decltype(&T::onAfterFrame), Step>) hooks |= kHookAfterFrame;
        return hooks;
    }
}

} // namespace yb
