#pragma once
// Snowflakes: every half second of play a flake appears at a random place of a box-shaped area,
// turned a little about z. While the player holds the pointer down, the flake under it (at most
// one a frame) is wiped away through its despawn show. Each flake adds 0.16 to an accumulator;
// each time the accumulator passes 1, one point is scored (the points come after the 7th, 13th,
// 19th, 26th ... flake). The scene's game mode is the plain scoring mode with its time limit.
//
// Sections: FlakeSpawner · FlakeToucher.
#include "engine/core/pool.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/spawning.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace yb {

// --- FlakeSpawner ----------------------------------------------------------------------------

// Spawns flakes from creation until the scene ends. It waits on scaled game time, which stands
// still before the start, while paused and after the end, so no flake comes then. A wiped flake
// ends its despawn show switched off and is given back for a later one.
class FlakeSpawner : public TLBehaviour {
    YB_COMPONENT(FlakeSpawner)
public:
    Ref<BoxCollider> m_boxCol;       // the spawn area, on this behaviour's object
    glm::vec3 v3SpawnAreaOrigin{0};  // lower corner in world space, set at creation
    glm::vec3 v3SpawnAreaSize{0};    // extent in world space, set at creation
    float m_fRandomRotation = 20;    // largest turn about z, degrees
    Res<Template> m_spawnableSnowFlake; // a template whose root carries a Spawnable
    float m_fSpawnDelay = 0.5f;      // seconds of scaled game time between flakes
    // Flakes cloned ahead at creation, so play spawns without cloning: more than stay on the
    // pane at once while someone wipes.
    int m_iFlakesAhead = 48;

    void visit(FieldVisitor& v) override;
    // Measures the area from the box, clones the flakes ahead and starts the spawn sequence.
    void onCreate() override;

    // One flake at a random place, turned by a random angle about the world z axis.
    void spawnRandom();
    // Random over the area's x-y face, at the far end of its z extent.
    glm::vec3 v3RandomPos();
    // The wait and one flake, again and again.
    Routine spawnNext();

private:
    const Spawnable* prefab() const;
    void cloneFlakesAhead();
    void giveBackWiped();
    void takeFlake(glm::vec3 _v3Position, glm::quat _quat);
    std::unique_ptr<Pool> m_pool; // of the flake template; none without one
    Res<Template> m_tplPooled;    // keeps the pool's original alive
    std::vector<Ref<Spawnable>> m_liFlakes; // spawned and not given back
};

// --- FlakeToucher ----------------------------------------------------------------------------

// While play runs and the primary pointer is held, wipes the flake under it and scores.
class FlakeToucher : public Behaviour {
    YB_COMPONENT(FlakeToucher)
public:
    Ref<Camera> m_cam;
    int m_layerMaskFloor = -1;        // bit n set: layer n may be hit; -1 every layer
    int m_iScore = 1;                 // points per filled accumulator
    float m_fScore = 0;               // the accumulator
    Ref<SpecialEffect> m_specialEffectScore; // moved to the wiped flake and played on each point; may be absent

    void visit(FieldVisitor& v) override;
    void onFrame() override;

    // Adds one flake to the accumulator; true when that scored a point.
    bool addScore();
};

} // namespace yb
