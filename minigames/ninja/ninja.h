#pragma once
// Ninja: presents are thrown up tumbling from a spawn line towards a centre point, faster and
// faster over the round. Every tap slows the tapped present to a quarter of its speed for a
// second (a tap while slowed restarts that second); the fifth tap bursts it for 3 points.
// Presents that are not finished fly on and out of view at no cost.
//
// Sections: GameModeNinja · NinjaObject · NinjaToucher.
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"

namespace yb {

// --- GameModeNinja ---------------------------------------------------------------------------

// Throws a clone of the template from a random point of the spawn line, aimed at the centre
// point and turned by up to m_fThrowAngleDif about z, at once and then after every interval.
class GameModeNinja : public GameModeHighscore {
    YB_COMPONENT(GameModeNinja)
public:
    Ref<BoxCollider> m_boxColSpawner;                // its x extent is the spawn line
    Curve m_animCurveSpawnRate = Curve::easeInOut(); // elapsed fraction -> blend to the fastest
    float m_fSlowestEmmision = 1.0f;                 // seconds between throws at the start
    float m_fFastestEmmision = 0.3f;                 // seconds between throws at the end
    Ref<Transform> m_transCenter;                    // what the throws aim at
    Res<Template> m_prefab;                          // its root carries a Rigidbody and a NinjaObject
    float m_fMaxSpawnRotation = 1.0f;                // scale of the random spin of a throw
    glm::vec3 m_v3SpawnPos{0.0f};                    // left end of the spawn line, world units
    float m_fSpawnWidth = 0.0f;                      // length of the spawn line, world units
    float m_fThrowAngleDif = 15.0f;                  // degrees either side of the aim
    float m_fThrowForceMin = 1.0f;                   // impulse, N·s
    float m_fThrowForceMax = 2.0f;

    void visit(FieldVisitor& v) override;
    // Also measures the spawn line.
    void onCreate() override;
    // Also starts the throws: the first one at once.
    void initGame() override;
    // Also stops the throws.
    void finishGame() override;

    // The spawn line from the box's position, x scale and x size (its rotation and centre are
    // not used). Without a box the line is empty, at the world origin.
    void getSpawnArea();
    // One throw, then the wait to the next, then a fresh sequence.
    Routine spawnNext();
    // One throw; returns the clone (nullptr without a usable template).
    Rigidbody* spawn();
    // Seconds to the next throw at the current elapsed time.
    float fSpawnInterval() const;
};

// --- NinjaObject -----------------------------------------------------------------------------

// One thrown present. It carries its own time scale: gravity, speed and spin follow it, so a
// slowed present drifts along its path instead of dropping.
class NinjaObject : public TLBehaviour {
    YB_COMPONENT(NinjaObject)
public:
    Ref<Rigidbody> m_rigidThis;       // its own body
    int m_iTapsNeeded = 5;
    int m_iTapsReceived = 0;          // never reset
    float m_fTapSlowDownTime = 1.0f;  // seconds of scaled game time after the last tap
    float m_fTimeSlowedDown = 0.25f;  // its time scale while slowed
    Ref<SpecialEffect> m_effectTap;      // optional; a tap that does not finish
    Ref<SpecialEffect> m_effectFinished; // optional; children that outlive it unparent on play
    bool m_bSlow = false;
    float m_fTimeScale = 1.0f;
    int m_iScore = 3;

    void visit(FieldVisitor& v) override;
    // Gravity times its own time scale, whether or not the body also falls by the world's.
    void onPhysicsStep() override;

    // Counts the tap: the last one finishes it, the others play the tap effect; both slow it.
    void tap();
    // Slows it (once) and restarts the timer that brings its speed back.
    void slowDown();
    // Scales mass down and velocities up by the ratio of the new scale to the old one.
    void setTimeScale(float _fTimeScale);
    Routine slowDownTimer();
    // The finish effect, the points, and the object destroyed.
    void finished();
};

// --- NinjaToucher ----------------------------------------------------------------------------

// Turns a press that began this frame into a tap on the present under it: the nearest collider
// on the mask decides, so one press taps at most one present.
class NinjaToucher : public Behaviour {
    YB_COMPONENT(NinjaToucher)
public:
    Ref<Camera> m_cam;
    int m_layerMaskFloor = -1; // bit n set: layer n may be hit; -1 every layer

    void visit(FieldVisitor& v) override;
    void onFrame() override;
};

} // namespace yb
