#pragma once
// Drop: a sleigh travels in a straight line from its start to its end point at constant speed.
// Presents that come to lie in it (inside its trigger volume) ride along; when it arrives, each
// one still in it scores its value, the load is forgotten and the sleigh jumps back to the start
// for the next run. The player puts presents into play: each hook of the crane holds one, a tap
// on it lets it fall, and the hook takes a new one after a pause. Drains in the scene take back
// whatever leaves play, and the hooks hang the presents again.
//
// Sections: GameModeDrop · Droppable · Catcher · DropHook · DropDrain.
#include "gamemode/game_mode_highscore.h"
#include "toolkit/commands.h"
#include "toolkit/drop_line.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_rigidbody.h"

#include <optional>
#include <vector>

namespace yb {

class DropHook;

// --- GameModeDrop ----------------------------------------------------------------------------

// The scoring frame under this game's key; it adds nothing else.
class GameModeDrop : public GameModeHighscore {
    YB_COMPONENT(GameModeDrop)
public:
    // Also becomes the current game mode once more.
    void onCreate() override;
};

// --- Droppable -------------------------------------------------------------------------------

// Marks a present that a Catcher carries, with the points it brings.
class Droppable : public Behaviour {
    YB_COMPONENT(Droppable)
public:
    int iValue = 2;
    Ref<SpecialEffect> m_effectScore; // played when it scores; may be absent
    Ref<DropHook> m_hookFrom;         // the hook that hung it, which takes it back; set there

    void visit(FieldVisitor& v) override;
    // Joins (or leaves, once) the load of a catcher whose own collider it enters (or leaves).
    void onTriggerEnter(Collider& _other) override;
    void onTriggerLeave(Collider& _other) override;
    // Adds its value on the current Drop game mode and plays its effect.
    void score();
};

// --- Catcher ---------------------------------------------------------------------------------

class Catcher : public TLRigidbody {
    YB_COMPONENT(Catcher)
public:
    float m_fSpeed = 0.0f;                  // world units a physics step
    glm::vec3 m_v3Start{15.0f, 0.0f, 0.0f}; // world
    glm::vec3 m_v3End{-15.0f, 0.0f, 0.0f};
    glm::vec3 m_v3Direction{0.0f};          // unit, start to end; computed
    glm::vec3 m_v3Lerp{0.0f};               // progress per axis in [0, 1]; computed every frame
    std::vector<Ref<Droppable>> m_liDroppable; // the load, in order of arrival

    void visit(FieldVisitor& v) override;
    // Also takes the direction and goes to the start.
    void onCreate() override;
    // Moves its body on by m_fSpeed along the direction.
    void onPhysicsStep() override;
    // At the end point: the load scores, is forgotten, and the catcher jumps back to the start.
    // Presents that left play leave the load first.
    void onFrame() override;
    // Progress from start to end on each axis, 1 where the two points share the coordinate.
    glm::vec3 v3Progress() const;
};

// --- DropHook --------------------------------------------------------------------------------

// One hook of the crane: it holds a present still (its body kinematic) until triggered (a tap,
// through TriggerOnTouch); the present then falls, and a new one hangs after the reload time.
class DropHook : public TLCommand {
    YB_COMPONENT(DropHook)
public:
    Res<Template> m_prefab;           // a present whose root carries a Rigidbody
    float m_fReloadTime = 2.0f;       // seconds of game time from a drop to the next present
    Ref<Rigidbody> m_rigidHanging;    // the present on the hook; absent while reloading
    Ref<SpecialEffect> m_effectDrop;  // played when a present is let go; may be absent

    void visit(FieldVisitor& v) override;
    // Also hangs the first present.
    void onCreate() override;
    using TLCommand::trigger;
    // Lets the hanging present fall; nothing while the hook is empty.
    void trigger() override;
    Routine reload();
    // Hangs a new present at the hook's position.
    void hang();
    // A present it hung that left play: back to its pool at the end of the frame.
    void giveBack(SceneObject& _present);
    void onAfterFrame() override;

private:
    std::optional<DropPool> m_pool; // made with the first present; absent without a usable template
};

// --- DropDrain -------------------------------------------------------------------------------

// Where presents leave play: what enters its trigger volume goes back to the hook that hung it;
// anything else is destroyed.
class DropDrain : public Behaviour {
    YB_COMPONENT(DropDrain)
public:
    void onTriggerEnter(Collider& _other) override;
};

} // namespace yb
