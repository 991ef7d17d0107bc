#pragma once
// Stacking: a ghost of the next present sweeps to and fro above a tower; releasing the touch drops
// a real present from where the ghost stands and physics settles it. The score is the height of
// the highest present that has touched something, times a factor, taken anew every frame, so a
// tower that tumbles loses its points. After each drop the camera glides up and back to keep the
// tower in view, and no drop is possible until it arrives: the ghost shows green when a drop is
// possible and red when not. The sweep is fast right after a drop and slows the longer the player
// waits. Presents that fall out of the world are removed, so a round never piles up bodies.
//
// Sections: StackableBlock · StackingManager · GameModeStacking · PresentWrapping.
#include "engine/core/pool.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace yb {

// --- StackableBlock --------------------------------------------------------------------------

// One dropped present. Heavy at the foot of the tower, light at its top, so the tower holds.
class StackableBlock : public TLBehaviour {
    YB_COMPONENT(StackableBlock)
public:
    Ref<Rigidbody> m_rigid;
    bool m_bOnStack = false; // it has touched something
    float m_fMinMass = 10.0f;
    float m_fMaxMass = 1000.0f;
    Curve m_animCurve = Curve::easeInOut(); // relative height -> blend from the heaviest to the lightest
    Ref<SpecialEffect> m_effectLand;        // played the first time it touches something; may be absent

    bool bOnStack() const { return m_bOnStack; }

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    // Marks it as on the stack and makes it light.
    void onContactBegin(const Contact& _contact) override;
    // The mass for a height relative to the tower at the last drop (clamped to 0..1).
    void setMass(float _fValue);
};

// --- StackingManager -------------------------------------------------------------------------

// Sweeps the ghost, drops presents on release and glides the camera; idle unless the game runs.
class StackingManager : public Behaviour {
    YB_COMPONENT(StackingManager)
public:
    static constexpr Color kCanSpawn{0, 1, 0, 1};
    static constexpr Color kCannotSpawn{1, 0, 0, 1};
    static constexpr std::string_view kGhostColor = "_GhostColor";

    Ref<Camera> m_cam; // perspective, looking along +z at the tower on the plane z = 0
    float m_fCamMoveTime = 1.0f; // seconds of scaled game time for one glide
    // The view's half height on the tower's plane per unit of framed height: the larger, the
    // farther the camera backs away (and the faster the ghost rises over the tower).
    float m_fFrameMargin = 1.1f;
    Ref<Transform> m_transCam;   // the camera's transform, taken at creation
    Ref<Transform> m_transPreview;
    Ref<MeshRenderer> m_matPreview; // whose material carries "_GhostColor"
    float m_fGhostGlow = 0.5f;      // how much of the ghost colour the preview glows with
    Res<Template> m_stackableBlockPrefab; // its root carries a StackableBlock
    glm::vec3 m_v3InvisiblePosition{0.0f}; // the preview's parking place, taken at creation
    Ref<Transform> m_transLeft;
    Ref<Transform> m_transRight;
    glm::vec2 m_v2LeftScreenPos{0.0f}; // pixels on the screen size at creation
    glm::vec2 m_v2RightScreenPos{0.0f};
    std::vector<Ref<StackableBlock>> m_liStackables; // in drop order
    float m_fRemoveBelowY = -20.0f; // presents that fall below this world height are removed
    Ref<SpecialEffect> m_effectLost; // played when one is removed; may be absent
    glm::vec3 m_v3CamTargetPos{0.0f};
    bool bCanSpawn = true; // false while the camera glides
    float m_fLerpValue = 0.0f; // 0 = left end of the sweep, 1 = right end
    float m_fTime = 0.0f;      // sweep clock, not clamped
    float m_fPingTime = 1.0f;  // seconds for one sweep end to end
    float m_fDirectionFactor = 1.0f;
    float m_fLastMaxY = 0.0f; // tower height at the last drop
    Curve m_animCurveSpeedLerp = Curve::easeInOut();
    float m_fPingSlowdownDuration = 4.0f;
    float m_fSlowPingTime = 2.0f;
    float m_fFastPingTime = 0.5f;
    float m_fCurrentPingSlowDownTime = 0.0f; // seconds since the last drop
    // Presents cloned ahead at creation, so play drops without cloning: a little more than a
    // round drops at one a camera glide.
    int m_iPresentsAhead = 48;

    void visit(FieldVisitor& v) override;
    // Parks the preview, takes the markers' screen positions and clones the presents ahead.
    void onCreate() override;
    void onFrame() override;

    // The world height of the highest present on the stack (never below 0); also refreshes the
    // masses of the stacked presents.
    float fHighestBlock();
    // Places the preview on the plane z = 0 under its screen point along the sweep.
    void updatePreviewPos();
    // Aims the camera at the tower as it stands and starts the glide.
    void updateCamPos();
    Routine moveCam();

private:
    bool ready() const;
    const StackableBlock* prefab() const;
    void slowDown(float _fDt);
    void sweep(float _fDt);
    void showGhost();
    void drop();
    void removeFallen();
    void clonePresentsAhead();
    glm::vec2 m_v2ScreenAtCreation{0.0f};
    std::unique_ptr<Pool> m_pool; // of the present template; none without one
    Res<Template> m_tplPooled;    // keeps the pool's original alive
};

// --- GameModeStacking ------------------------------------------------------------------------

class GameModeStacking : public GameModeHighscore {
    YB_COMPONENT(GameModeStacking)
public:
    Ref<StackingManager> m_stackingManager;
    float m_fHeightModifier = 5.0f; // points per world unit of height

    void visit(FieldVisitor& v) override;
    // Also replaces the score by the tower's height, truncated.
    void gameUpdate() override;
};

// --- PresentWrapping -------------------------------------------------------------------------

// One paper and the ribbon that goes with it.
struct PresentWrap {
    Color m_colPaper;
    Color m_colRibbon;
    void visit(FieldVisitor& v);
};

// Wraps a present in one of its wraps drawn at random each time it comes into play, so a tower
// of clones is not all one colour.
class PresentWrapping : public Behaviour {
    YB_COMPONENT(PresentWrapping)
public:
    std::vector<PresentWrap> m_arWraps;
    std::vector<Ref<MeshRenderer>> m_arPaperRenderers;
    std::vector<Ref<MeshRenderer>> m_arRibbonRenderers;

    void visit(FieldVisitor& v) override;
    // On enabling, not at creation: a present given back and dropped again is wrapped anew.
    void onEnable() override;
};

} // namespace yb
