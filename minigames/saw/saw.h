#pragma once
// Saw: a fir stands on its stump and the player drags a saw back and forth across the trunk. The
// distance the saw travels while held is summed; when it reaches the tree's cutting distance the
// tree is cut: it is handed to physics, pushed over and worth points, and a second later it goes
// and a new tree grows in its place. Sawing counts only from the moment a new tree has grown until
// the next cut. Sawdust flies on the side the saw moves away from, and a rasp sounds on every
// change of direction.
//
// Sections: SpawnableTree · GameModeSaw · Saw.
#include "engine/audio/source.h"
#include "engine/particles/particle_system.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/spawning.h"

namespace yb {

// --- SpawnableTree ---------------------------------------------------------------------------

// The tree: a spawnable whose target carries a body, kinematic until the tree is cut.
class SpawnableTree : public Spawnable {
    YB_COMPONENT(SpawnableTree)
public:
    Ref<Rigidbody> m_rigidTarget;

    void visit(FieldVisitor& v) override;
    // Also takes the target's body when the scene gives none.
    void onCreate() override;
    // The target is its own object, and the body that object's.
    void editorDefaults() override;
};

// --- GameModeSaw -----------------------------------------------------------------------------

class GameModeSaw : public GameModeHighscore {
    YB_COMPONENT(GameModeSaw)
public:
    int m_iTreeScore = 10;
    Res<Template> m_spawnableTreePrefab; // its root carries a SpawnableTree
    Ref<SpawnableTree> m_spawnableTreeInstance; // the tree standing now; the scene's first one
    glm::vec3 m_v3SpawnPos{0.0f}; // where new trees grow: the first tree's place, taken at creation
    float m_fTiltForce = 20.0f;   // newtons of the push that fells a cut tree
    bool m_bCanSaw = true;
    Ref<SpecialEffect> m_effectCut; // played at each cut; may be absent

    bool bCanSaw() const { return m_bCanSaw; }

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    // The current tree falls: released, pushed towards +x and +z with a random spread, scored.
    void finishTree();
    // A second of game time after a cut, the fallen tree goes and a new one is called for.
    Routine despawnDelay();
    // A new tree at the spawn place; sawing counts again once it has grown.
    void spawnNewTree();
    void allowSawing() { m_bCanSaw = true; }

private:
    const SpawnableTree* prefab() const;
};

// --- Saw -------------------------------------------------------------------------------------

// Follows the pointer sideways while it is held and measures the way it travels.
class Saw : public TLBehaviour {
    YB_COMPONENT(Saw)
public:
    Ref<GameModeSaw> m_gameModeSaw;
    int m_iSteps = 100; // full strokes that cut one tree
    glm::vec3 m_v3RightPos{0.0f}; // one end of the stroke; its y and z place the saw
    glm::vec3 m_v3LeftPos{0.0f};
    Ref<Camera> m_cam;
    float m_fDistanceCovered = 0.0f;
    float m_fDistanceToCover = 0.0f; // taken at creation
    float m_fProgress = 0.0f;        // covered / to cover, before this frame's movement
    glm::vec3 m_v3LastPosition{0.0f};
    float m_fXMax = 0.0f, m_fXMin = 0.0f;
    Ref<Transform> m_transFX; // the effects' anchor, pushed along +z by the progress
    Ref<AudioSource> m_audioSource;
    Res<AudioClip> m_audioClipLeft;  // a stroke towards larger x
    Res<AudioClip> m_audioClipRight; // a stroke towards smaller x
    glm::vec3 m_v3FXStart{0.0f};
    Ref<ParticleSystem> m_particleLeft;
    Ref<ParticleSystem> m_particleRight;
    float m_fMaxEmmision = 50.0f; // particles a second for one full stroke within one frame
    float m_fMaxDistance = 0.0f;  // one full stroke, taken at creation
    bool m_bDirection = false;    // true while moving towards smaller x
    bool m_bLastDirection = false;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

private:
    void follow(bool _bCanSaw);
    void setRates(float _fLeft, float _fRight);
    bool m_bReady = false;
};

} // namespace yb
