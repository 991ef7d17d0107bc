#pragma once
// Wood cutting: a block of wood stands on the chopping stump and the player splits it with one
// stroke of a held finger. The stroke must start on the block, more than 0.4 units from the
// cutter's centre, on one side of the cut line, and reach beyond the border on the other side;
// a stroke that leaves the block or is lifted is over and may start again at once. The cut
// releases the two halves, which fly apart by physics and are removed a little later, scores 3
// points, and a new block, turned at random about the vertical, takes the old one's place.
// Nothing is cut before the start, while paused or after the end.
//
// Sections: GameModeWoodCutting · WoodCuttable · WoodCutter · StrokeTrail.
#include "engine/particles/particle_system.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/spawning.h"

namespace yb {

class WoodCutter;

// --- GameModeWoodCutting ---------------------------------------------------------------------

class GameModeWoodCutting : public GameModeHighscore {
    YB_COMPONENT(GameModeWoodCutting)
public:
    Ref<Camera> m_camGame;         // handed to every new block's cutter
    Res<Template> m_blockPrefab;   // its root carries a WoodCuttable
    Ref<Transform> m_transSpawnPos; // where new blocks stand
    Ref<SpecialEffect> m_effectCut; // optional; played at the spawn point at every cut

    void visit(FieldVisitor& v) override;
    // Also checks the template and the spawn point, which every cut needs.
    void onCreate() override;
    // The points, the cut effect where the block stood, then the next block.
    void addScore(int _iValue) override;
    // A block at the spawn point, turned by a random angle in [0, 360] degrees about world y.
    void spawnNewBlock();
};

// --- WoodCuttable ----------------------------------------------------------------------------

// One block: a spawnable whose cutter splits it. Once the cutter is gone the halves have
// m_fRemoveDelay seconds of game time to tumble away; then the block disappears with its
// despawn show and is destroyed, so fallen halves never pile up.
class WoodCuttable : public Spawnable {
    YB_COMPONENT(WoodCuttable)
public:
    Ref<WoodCutter> m_cutter;
    float m_fRemoveDelay = 1.5f;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
    // Hands the game mode and camera to the cutter.
    void init(GameModeWoodCutting* _gameMode, Camera* _cam);

private:
    Routine removeLater();
    bool m_bHadCutter = false;
    bool m_bLeaving = false;
};

// --- WoodCutter ------------------------------------------------------------------------------

// The stroke and the split. The cut line is the cutter's local x-z plane: the sides are the
// signs of a point's local y. Each frame while held, a ray through the pointer on m_layerMask
// either misses (the stroke is cancelled and may start again) or hits at P with local y a: a
// stroke under way cuts once a * m_fLocalFactor is beyond the border anchor's local y; a new
// stroke starts where P lies more than 0.4 from the cutter's position. Release ends a stroke.
class WoodCutter : public TLBehaviour {
    YB_COMPONENT(WoodCutter)
public:
    static constexpr float kDeadRadius = 0.4f; // a stroke starting this close to the centre never counts

    int m_layerMask = -1; // bit n set: layer n may be hit; -1 every layer
    Ref<Camera> m_cam;
    float m_fSplitForce = 1.0f; // impulse along each half's local x, N·s
    float m_fSplitSpin = 0.0f;  // torque impulse about each half's local -z: the halves tip outwards
    Ref<Rigidbody> m_rigidRightHalf;
    Ref<Rigidbody> m_rigidLeftHalf;
    Ref<Transform> m_transBorderAnchor;
    int m_iScore = 3;
    bool m_bStarted = false;
    bool m_bCanStart = true;
    float m_fLocalFactor = 1.0f;
    Ref<GameModeWoodCutting> m_gameMode;
    Ref<SpecialEffect> m_effectMiss;  // optional; a stroke under way that ends without a cut

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    // Takes the current game mode if none was handed over.
    void onFirstFrame() override;
    void onFrame() override;
    void init(GameModeWoodCutting* _gameMode, Camera* _cam);
    // Releases the halves, pushes them apart and removes the cutter.
    void split();

private:
    void stroke();
    // The stroke under way ends without a cut.
    void cancel();
    static void release(Rigidbody* _body, float _fForce, float _fSpin);
    float fBorder() const;
};

// --- StrokeTrail -----------------------------------------------------------------------------

// Draws the stroke: while play runs and the pointer is held, sparks are laid along its path at
// m_fDistance in front of the camera, one every m_fSpacing units, so fast strokes stay whole.
class StrokeTrail : public Behaviour {
    YB_COMPONENT(StrokeTrail)
public:
    Ref<Camera> m_cam;
    Ref<ParticleSystem> m_particles; // world space, not emitting on its own
    float m_fDistance = 5.0f;
    float m_fSpacing = 0.05f;
    int m_iMaxPerFrame = 40; // a jump across the screen draws no more than this

    void visit(FieldVisitor& v) override;
    void onFrame() override;

private:
    glm::vec3 m_v3Last{0.0f};
    bool m_bDrawing = false;
};

} // namespace yb
