#pragma once
// Gap: one cookie at a time drops from a line at the top, spinning, into the gap between two
// snowy rooftops; each next cookie is pushed down harder as the round goes on. The player drags a
// paddle sideways; a cookie that touches it is stopped and knocked straight away from the
// paddle's centre, so a hit near an end sends it out over a roof and a hit in the middle pops it
// back up. The next cookie drops as soon as the current one is gone, whatever removed it. The
// points come from the scene's goals: a cookie that lands on a roof scores 1, one that drops into
// a cookie tin 3; one that falls through the gap scores nothing.
//
// Sections: GameModeGap · GapObject · TrambopolineMovable · GapGoal.
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/tween.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"

#include <vector>

namespace yb {

// --- GameModeGap -----------------------------------------------------------------------------

// Drops the cookies: the first when play starts, each next one when the last is gone.
class GameModeGap : public GameModeHighscore {
    YB_COMPONENT(GameModeGap)
public:
    Ref<BoxCollider> m_boxColSpawner;                // its box along x is the spawn line
    Curve m_animCurveSpawnRate = Curve::easeInOut(); // elapsed fraction -> blend of the push
    float m_fSlowestFallForce = 0.0f;                // downward impulse at the start
    float m_fFastestFallForce = 2.0f;                // ... and at the end
    std::vector<Res<Template>> m_arPrefabs;          // templates whose root carries a Rigidbody and a GapObject
    float m_fMaxSpawnRotation = 1.0f;                // largest spin torque at the drop
    glm::vec3 m_v3SpawnPos{0.0f};                    // left end of the spawn line (computed)
    float m_fSpawnWidth = 0.0f;                      // its length (computed)
    bool m_bNextDue = false;                         // the last cookie is gone and the next owed

    void visit(FieldVisitor& v) override;
    // Also measures the spawn line and reports templates that cannot drop.
    void onCreate() override;
    // Also drops the first cookie.
    void initGame() override;
    // Also drops the cookie owed since the last one went.
    void gameUpdate() override;

    void getSpawnArea();
    // Drops one cookie while the game runs, or at once with _bInitial.
    void spawnNext(bool _bInitial);
    // One cookie at a random point of the spawn line, with its spin and its push.
    void spawn();
    // The cookie in play is gone. The drop waits for this game mode's next frame in play, so a
    // cookie removed as the scene is torn down, during a pause or after the end starts nothing
    // then; one removed during a pause drops the next when play resumes.
    void requestNext() { m_bNextDue = true; }
    // The downward impulse of a drop now.
    float fFallForce() const;
};

// --- GapObject -------------------------------------------------------------------------------

// Marks a dropped cookie: when it is destroyed, the current Gap game mode, if any, owes the next.
class GapObject : public Behaviour {
    YB_COMPONENT(GapObject)
public:
    void onDestroy() override;
};

// --- TrambopolineMovable ---------------------------------------------------------------------

// The paddle. While the game runs and the pointer is held, it jumps sideways under the pointer;
// a body that touches it loses its speed and is knocked away from the paddle's centre.
class TrambopolineMovable : public TLBehaviour {
    YB_COMPONENT(TrambopolineMovable)
public:
    Ref<Camera> m_cam;
    float m_fBounceForce = 1.0f;  // the knock impulse
    float m_fDistance = 0.0f;     // from the paddle to the camera, taken at creation
    Ref<TweenScale> m_tweenScale; // played on every hit; may be absent
    Ref<SpecialEffect> m_effect;  // played where the hit was; may be absent

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
    void onContactBegin(const Contact& _contact) override;
};

// --- GapGoal ---------------------------------------------------------------------------------

// Scores its points for every collider that enters its trigger volume. The scene puts a
// DestroyTrigger next to it, which removes the cookie and so brings the next.
class GapGoal : public Behaviour {
    YB_COMPONENT(GapGoal)
public:
    int m_iScore = 1;
    Ref<GameModeHighscore> m_gameMode; // the current game mode, found before the first frame

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override;
    void onTriggerEnter(Collider& _other) override;
};

} // namespace yb
