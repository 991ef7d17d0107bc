#pragma once
// Shoot: sacks hang one above the other, each sliding back and forth between two points with its
// own phase. One sack holds the gift (a physics body, hidden while held). A tap shoots it straight
// up with a little spin. A sack catches it as it falls into its opening: a sack other than the last
// catcher scores 10, the camera glides one level up and the sack left behind jumps three levels up
// to wait there as a target again; the gift falling back into its own sack is simply held again.
// A sack that has shot stands still until the gift is caught.
//
// Sections: GameModeSack · ShootSack · ShootSackCatcher.
#include "engine/core/curve.h"
#include "engine/physics.h"
#include "engine/ui/tween.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"

namespace yb {

class ShootSack;

// --- GameModeSack ----------------------------------------------------------------------------

class GameModeSack : public GameModeHighscore {
    YB_COMPONENT(GameModeSack)
public:
    Ref<Transform> m_transCam;                // the camera that climbs
    Curve m_acCamMove = Curve::easeInOut();   // easing of one climb
    float m_fCamMoveTime = 1.0f;              // seconds of scaled game time for one climb
    glm::vec3 m_v3CamTargetPos{0.0f};         // where the camera is heading; its position at creation
    Ref<ShootSack> m_sackLastCollect;         // the last catcher; the scene names the starting sack
    float m_fYOffset = 5.5f;                  // height of one level
    int m_iReward = 10;                       // points for a catch by another sack

    void visit(FieldVisitor& v) override;
    // Also notes where the camera is.
    void onCreate() override;
    // A sack caught the gift. Nothing more when it is the last catcher (the gift fell back);
    // otherwise one level up for the camera, three for the sack left behind (which lets go of
    // the gift and starts swinging anew), and the reward.
    void sackCollect(ShootSack& _sack);
    // Glides the camera to the target over m_fCamMoveTime; a new climb replaces a running one.
    Routine camMove();
};

// --- ShootSack -------------------------------------------------------------------------------

// One sack. Its own object holds the two end points and the swinging part (m_transPreview),
// which carries the anchor where a held gift sits and the catching volume (ShootSackCatcher).
class ShootSack : public TLBehaviour {
    YB_COMPONENT(ShootSack)
public:
    Ref<GameModeSack> m_gameMode;
    Ref<Transform> m_transPreview;             // the swinging part
    Ref<Transform> m_transFrom;                // one end of the swing
    glm::vec3 m_v3From{0.0f};                  // its world position, read at creation and on a jump
    Ref<Transform> m_transTo;                  // the other end
    glm::vec3 m_v3To{0.0f};
    float m_fLerpValue = 0.0f;                 // along the swing, 0 to 1
    float m_fTime = 0.0f;                      // clock of the swing; a random phase is added at creation
    float m_fPingTime = 1.0f;                  // seconds for one way
    float m_fDirectionFactor = 1.0f;           // +1 towards m_v3To, -1 back
    Curve m_animCurvePingLerp = Curve::easeInOut();
    Ref<Tween> m_tweenShoot;                   // played from its start on every shot and catch
    Ref<Transform> m_transShootableAnchor;     // where a held gift sits
    Ref<Rigidbody> m_rigidShootable;           // the gift while held or just shot; the scene sets the starting sack's
    Ref<Transform> m_transShootable;           // the held gift's transform; empty in flight
    float m_fMaxTorque = 10.0f;                // degrees in the scene, radians from creation on
    float m_fShootForce = 3.0f;                // upward impulse of a shot
    bool m_bShot = false;                      // shot and not caught since
    Ref<SpecialEffect> m_effectShoot;          // on a shot; may be absent
    Ref<SpecialEffect> m_effectScore;          // when this sack's catch scores; may be absent
    Ref<SpecialEffect> m_effectMiss;           // when the gift falls back into this sack; may be absent

    void visit(FieldVisitor& v) override;
    // Reads the end points, takes the starting gift, turns the torque into radians and swings
    // once from a random phase.
    void onCreate() override;
    // While the game runs: swings unless it has shot, and shoots on a tap while it holds the gift.
    void onFrame() override;
    // One frame of the back-and-forth motion.
    void ping();
    void updatePos();
    // Takes the body of _col: stopped, hidden, held at the anchor, not shot.
    void collectShootable(Collider& _col);
    // Lets go of the gift and starts swinging from a new random point between the (moved) ends.
    void setRandomPos();
    // Called by the catching volume for a collider inside it: takes a falling body when it holds
    // none, then tells the game mode. True when it took it.
    bool catchShootable(Collider& _col);
    void shoot();
};

// --- ShootSackCatcher ------------------------------------------------------------------------

// The catching volume on the swinging part. A body counts when it falls while inside: on its way
// up it passes the opening, and a gift whose highest point lies inside is still caught as it drops.
class ShootSackCatcher : public Behaviour {
    YB_COMPONENT(ShootSackCatcher)
public:
    Ref<ShootSack> m_sack;

    void visit(FieldVisitor& v) override;
    void onTriggerEnter(Collider& _col) override;
    void onTriggerLeave(Collider& _col) override;
    void onPhysicsStep() override;

private:
    void tryCatch();
    Ref<Collider> m_colInside;
};

} // namespace yb
