#pragma once
// Snowball: a snowball rolls over a square field of snow tiles, steered by tilting the device
// (or the virtual tilt of a drag, the arrow keys or a stick where there is no tilt sensor). Every
// tile it rolls over is picked up: the tile goes, the ball grows a little less with each one and
// gets heavier. The score is the share of the field's tiles picked up, a whole percentage. A
// camera sways against the tilt while it keeps looking at the centre of the field.
//
// Sections: GameModeSnowRoll · SnowRoll · TiltControl · LookAt · SnowGrid.
#include "engine/core/curve.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_rigidbody.h"

namespace yb {

// --- GameModeSnowRoll ------------------------------------------------------------------------

class GameModeSnowRoll : public GameModeHighscore {
    YB_COMPONENT(GameModeSnowRoll)
public:
    Ref<Transform> m_transSnow; // its direct children are the snow tiles
    int m_iFullSnow = 0;        // tiles on the field, counted at creation
    int m_iRelativeScore = 0;   // tiles picked up so far
    Ref<SpecialEffect> m_effectMilestone; // played at every further tenth of the field; may be absent

    void visit(FieldVisitor& v) override;
    // Also counts the tiles.
    void onCreate() override;
    // Counts _iValue more tiles picked up; the score becomes their share of the field in whole
    // percent (truncated). No combo and no lower bound: it replaces the base entirely.
    void addScore(int _iValue) override;
    // True for a collider on one of the field's tiles.
    bool bIsSnow(const Collider& _col) const;
};

// --- SnowRoll --------------------------------------------------------------------------------

// The ball. A collider of a tile that enters one of its colliders is picked up once: the tile is
// deactivated and the ball grows. Anything else touching it (the ground, the fence) is left alone.
class SnowRoll : public TLRigidbody {
    YB_COMPONENT(SnowRoll)
public:
    float m_fScaleStep = 0.01f;
    float m_fMassStep = 0.1f;
    Ref<SpecialEffect> m_effectPickup; // a puff and a crunch per tile; may be absent
    Ref<SpecialEffect> m_effectBump;   // when it runs into something standing; may be absent
    float m_fBumpSpeed = 2.0f;         // m/s across the contact below which a bump is silent

    void visit(FieldVisitor& v) override;
    void onTriggerEnter(Collider& _col) override;
    void onContactBegin(const Contact& _contact) override;
    // Heavier by m_fMassStep, scale s grown by m_fScaleStep / s.x on every axis, one tile scored.
    void addSnow();
};

// --- TiltControl -----------------------------------------------------------------------------

// Pushes its body with the device's tilt while the game runs, once per frame as a plain force
// (weighed by the frame's length, so the push per second does not depend on the frame rate): the
// tilt's x drives world x and its y world z, each shaped by m_acAccel at its size.
class TiltControl : public TLRigidbody {
    YB_COMPONENT(TiltControl)
public:
    float m_fForce = 1.0f;
    Curve m_acAccel = Curve::easeInOut();
    glm::vec3 v3AccOffset{0.0f}; // the acceleration that counts as level

    void visit(FieldVisitor& v) override;
    void onFrame() override;
    // The force for a device acceleration.
    glm::vec3 v3Force(glm::vec3 _v3Acceleration) const;
};

// --- LookAt ----------------------------------------------------------------------------------

// The camera: moved from its start position against the (smoothed) tilt, always looking at the
// world origin. It sways also before the start and after the finish.
class LookAt : public TLBehaviour {
    YB_COMPONENT(LookAt)
public:
    float m_fParalaxFactor = 1.0f;
    Curve m_acAccel = Curve::easeInOut();
    glm::vec3 m_v3AccOffset{0.0f};
    glm::vec3 m_v3StartPos{0.0f};     // the position at creation
    glm::vec3 m_v3Acceleration{0.0f}; // the smoothed tilt

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
};

// --- SnowGrid --------------------------------------------------------------------------------

// Lays out the field: m_iSize x m_iSize clones of the tile template, m_fSize apart, centred on the
// world origin at height 0 and made children of its object. It builds the field when the scene
// loads, so scenes name the template instead of listing every tile; put it before the game mode.
class SnowGrid : public Behaviour {
    YB_COMPONENT(SnowGrid)
public:
    int m_iSize = 24;
    float m_fSize = 1.0f;
    Res<Template> m_goPrefab;

    void visit(FieldVisitor& v) override;
    void onCreate() override { spawn(); }
    // Rows along world z, tiles within a row along world x; nothing (and an error line) without
    // a template.
    void spawn();
};

} // namespace yb
