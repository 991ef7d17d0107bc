#pragma once
// Catch: presents with physics bodies drop, spinning, from random points along a spawn line at
// the top of the scene, more and more often over the round. While the player holds the pointer
// down, the catcher follows it sideways; every collider that enters the catcher's trigger volume
// scores one point. Missed presents cost nothing; drains in the scene take back whatever leaves
// play, and the presents are dropped again.
//
// Sections: GameModeCatch · ControllableCatcher · CatchDrain.
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/drop_line.h"

#include <optional>

namespace yb {

// --- GameModeCatch ---------------------------------------------------------------------------

class GameModeCatch : public GameModeHighscore {
    YB_COMPONENT(GameModeCatch)
public:
    Ref<BoxCollider> m_boxColSpawner;                // its box, along world x, is the spawn line
    Curve m_animCurveSpawnRate = Curve::easeInOut(); // elapsed fraction -> blend to the fastest interval
    float m_fSlowestEmmision = 1.0f;                 // drop interval at the start, seconds of game time
    float m_fFastestEmmision = 0.3f;                 // drop interval at the end
    Res<Template> m_prefab;                          // a template whose root carries a Rigidbody
    float m_fMaxSpawnRotation = 1.0f;                // largest torque about z given at a drop
    glm::vec3 m_v3SpawnPos{0.0f};                    // left end of the spawn line, computed
    float m_fSpawnWidth = 0.0f;                      // length of the spawn line, computed
    float m_fLastSpawned = 0.0f;                     // scaled game time of the last drop

    void visit(FieldVisitor& v) override;
    // Also measures the spawn line and makes the pool of presents.
    void onCreate() override;
    // Also starts the drops: the first comes at once.
    void initGame() override;
    // Also restarts the drops if none came for twice the slowest interval.
    void gameUpdate() override;
    // Also stops the drops.
    void finishGame() override;
    // The presents that left play in this frame go back to the pool.
    void onAfterFrame() override;
    // A present that left play: back to the pool at the end of the frame (anything else, or
    // with no drops made yet, is destroyed).
    void giveBack(SceneObject& _present);

    void getSpawnArea();
    // A drop, the wait to the next, and so on until stopped.
    Routine spawnDrops();
    // Clones the template at a random point of the spawn line and gives it a random spin.
    void spawn();
    // The wait before the next drop at the current elapsed time, seconds.
    float fSpawnInterval() const;

private:
    std::optional<DropPool> m_pool; // absent without a usable template
};

// --- ControllableCatcher ---------------------------------------------------------------------

// Follows the held pointer along world x while the game runs, and scores what enters it.
class ControllableCatcher : public TLBehaviour {
    YB_COMPONENT(ControllableCatcher)
public:
    Ref<Camera> m_cam;
    Ref<GameModeHighscore> m_gameMode; // receives the points
    float m_fDistance = 0.0f;          // from the catcher to the camera, computed at creation

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
    // Each entering collider scores once per entry; the catcher leaves the object alone.
    void onTriggerEnter(Collider& _other) override;
};

// --- CatchDrain ------------------------------------------------------------------------------

// Where presents leave play: whatever enters its trigger volume goes back to the current game.
class CatchDrain : public Behaviour {
    YB_COMPONENT(CatchDrain)
public:
    void onTriggerEnter(Collider& _other) override;
};

} // namespace yb
