#pragma once
// Components and behaviours. A component belongs to one scene object for its whole life.
// Behaviours are components with code: the world calls their steps in the frame order of
// world.h and runs their timed sequences (routine.h).
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <memory>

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
    std::shared_ptr<::yb::Component> makeBlank() const override { return std::make_shared<T>(); }

class Component : public Referencable {
public:
    virtual const char* typeName() const = 0;
    virtual std::shared_ptr<Component> makeBlank() const = 0;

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
    bool m_started = false;
    int m_routines = 0;       // live sequences owned by this behaviour
    std::size_t m_slot = 0;   // index in the world's behaviour list
};

} // namespace yb
