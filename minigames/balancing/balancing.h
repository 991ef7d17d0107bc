#pragma once
// Balancing: a star stands on its tip, a body that only turns about z. Every one to two seconds
// of play a random push spins it one way or the other; a tap on the left half of the screen
// spins it clockwise (its top goes right), on the right half counter-clockwise. While it leans
// less than 35 degrees either way its sparkle shows and points flow at 2.5 a second (the first
// one at once). It never leans past 55 degrees: there it is held and its spin stops. The scene's
// game mode is the plain scoring mode with its time limit.
//
// Sections: BalanceStar.
#include "engine/particles/particle_system.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_rigidbody.h"

namespace yb {

// --- BalanceStar -----------------------------------------------------------------------------

// The star's body. Pushes and taps are spin impulses about its own z axis; given while the
// physics stands still (before the start, paused) they act once it runs again.
class BalanceStar : public TLRigidbody {
    YB_COMPONENT(BalanceStar)
public:
    float m_fPush = 0.8f;                 // spin impulse of one tap, N·m·s
    float m_fTorqueSwitchDelayMin = 1.0f; // seconds of scaled game time between random pushes
    float m_fTorqueSwitchDelayMax = 2.0f;
    float m_fMaxRandomTorque = 5.0f;      // largest random push, N·m·s
    float m_fCurrentTorque = 1.0f;        // the last random push
    float m_fMaxRot = 55.0f;              // largest lean either way, degrees
    Ref<ParticleSystem> m_particle;       // its object is active while the star is in the zone
    float m_fMaxScoreRot = 35.0f;         // half-width of the scoring zone, degrees
    float m_fScorePerSecond = 2.5f;
    float m_fScore = 0.0f;                // the accumulator, between -1 and 0 after each frame
    Ref<SpecialEffect> m_effectPoint;     // played on each point; may be absent
    Ref<SpecialEffect> m_effectLimit;     // played when the star hits its limit; may be absent
    Ref<SpecialEffect> m_effectTapLeft;   // played on a tap of either half during play, so the
    Ref<SpecialEffect> m_effectTapRight;  // player learns which half turns which way; may be absent
    Ref<GameModeHighscore> m_gameMode;    // the current game mode, taken before the first frame

    void visit(FieldVisitor& v) override;
    // Also says when the star has no body to push.
    void onCreate() override;
    // Takes the game mode and starts the random pushes: the first one at once.
    void onFirstFrame() override;
    void onFrame() override;

    // One random push, the wait, then a fresh sequence.
    Routine setRandomTorque();
    // The spin impulse of a press at pixel x: the left half turns clockwise, the right half
    // (the middle included) counter-clockwise.
    float fTapTorque(float _fPointerX) const;
    // The lean about z in degrees, in [-180, 180]; positive leans left (counter-clockwise).
    float fAngle() const;

private:
    void tap(float _fPointerX);
    void spin(float _fImpulse);
    void scoreFrame();
    void holdAtLimit(float _fAngle);
};

} // namespace yb
