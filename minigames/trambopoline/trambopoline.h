#pragma once
// Trambopoline: presents of several kinds drop from a line at the top with a push and a spin. The
// player turns a trampoline about its centre by circling a finger around it; whatever falls into
// the trampoline is bounced off along its up direction. A catch box travels up and down on the
// far side, faster as the round goes on; every present that lands in it scores 2 and vanishes.
// Misses cost nothing.
//
// Sections: GameModeTrambopoline · Trambopoline · TrambopolineCatchBox · TrambopolineCatcher.
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/tween.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"

#include <vector>

namespace yb {

// --- GameModeTrambopoline --------------------------------------------------------------------

// Drops the presents: one at the start, then one after every interval of scaled game time.
class GameModeTrambopoline : public GameModeHighscore {
    YB_COMPONENT(GameModeTrambopoline)
public:
    Ref<BoxCollider> m_boxColSpawner;                // its box along x is the spawn line
    Curve m_animCurveSpawnRate = Curve::easeInOut(); // elapsed fraction -> blend of interval and push
    float m_fStartEmission = 0.1f;                   // seconds between drops at the start
    float m_fEndEmission = 1.0f;                     // ... and at the end
    float m_fSlowestFallForce = 0.0f;                // downward impulse at the start
    float m_fFastestFallForce = 2.0f;                // ... and at the end
    std::vector<Res<Template>> m_arPrefabs;          // templates whose root carries a Rigidbody
    float m_fMaxSpawnRotation = 1.0f;                // largest spin torque at the drop
    glm::vec3 m_v3SpawnPos{0.0f};                    // left end of the spawn line (computed)
    float m_fSpawnWidth = 0.0f;                      // its length (computed)

    void visit(FieldVisitor& v) override;
    // Also measures the spawn line and reports templates that cannot drop.
    void onCreate() override;
    // Also starts the drops: the first at once.
    void initGame() override;
    // Also stops the drops.
    void finishGame() override;

    void getSpawnArea();
    // One drop, then the wait to the next, then a fresh sequence.
    Routine spawnNext();
    // One present at a random point of the spawn line, with its spin and push.
    void spawn();
};

// --- Trambopoline ----------------------------------------------------------------------------

// The turnable trampoline. It turns by the pointer's angular movement around its screen
// position, never towards the pointer, so a new press never makes it jump. Its trigger volume
// bounces what falls in.
class Trambopoline : public TLBehaviour {
    YB_COMPONENT(Trambopoline)
public:
    Ref<Camera> m_cam;
    float m_fMinAngle = 0.0f;   // degrees about z; the two ends may come in either order
    float m_fMaxAngle = -67.0f;
    float m_fForce = 1.0f;      // the bounce impulse
    Ref<TweenScale> m_tweenScale; // played on every bounce; may be absent
    Ref<SpecialEffect> m_effect;  // played on every bounce; may be absent
    glm::vec3 m_v3LastDir{0.0f};  // the pointer direction of the previous frame

    void visit(FieldVisitor& v) override;
    void onFrame() override;
    void onTriggerEnter(Collider& _other) override;

    // From the trampoline to the pointer on the screen, pixels (z 0).
    glm::vec3 v3Dir() const;
    // Turns by the angle the pointer swept from m_v3LastDir to _v3Dir, inside the angle range.
    void turnTowards(const glm::vec3& _v3Dir);
    // _fAngle kept between the two ends of the range.
    float clampAngle(float _fAngle) const;
};

// --- TrambopolineCatchBox --------------------------------------------------------------------

// Scores what enters its trigger volume and removes it.
class TrambopolineCatchBox : public Behaviour {
    YB_COMPONENT(TrambopolineCatchBox)
public:
    int m_iScore = 2;
    Ref<TweenScale> m_tweenScale; // played on every catch; may be absent
    Ref<SpecialEffect> m_effect;  // played on every catch; may be absent
    Ref<GameModeHighscore> m_gameMode;

    void visit(FieldVisitor& v) override;
    void onFirstFrame() override;
    void onTriggerEnter(Collider& _other) override;
};

// --- TrambopolineCatcher ---------------------------------------------------------------------

// Moves an object back and forth between a top and a bottom point, easing at both ends; one way
// takes less time as the round goes on.
class TrambopolineCatcher : public TLBehaviour {
    YB_COMPONENT(TrambopolineCatcher)
public:
    Ref<Transform> m_transPreview; // what is moved
    Ref<Transform> m_transTop;
    glm::vec3 m_v3PosTop{0.0f};    // taken at creation
    Ref<Transform> m_transBottom;
    glm::vec3 m_v3PosBottom{0.0f}; // taken at creation
    float m_fLerpValue = 0.0f;     // 0 at the top, 1 at the bottom
    float m_fTime = 0.0f;          // never clamped: a shrinking way time may park it at an end
    float m_fPingTime = 1.0f;      // seconds for one way now
    float m_fDirectionFactor = 1.0f;
    Curve m_animCurveSpeedLerp = Curve::easeInOut(); // elapsed fraction -> speed blend
    Curve m_animCurvePingLerp = Curve::easeInOut();  // way fraction -> position blend
    float m_fSlowPingTime = 2.0f;
    float m_fFastPingTime = 0.5f;
    Ref<GameModeHighscore> m_gameMode;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
};

} // namespace yb
