#pragma once
// Cookie cut-out: the player presses on the rolled-out dough and drags a cookie cutter over it.
// A preview of the cutter follows the finger on the dough, green while it overlaps nothing and red
// while it overlaps an earlier cut. Releasing cuts a cookie where the preview stands: 5 points for
// a clean cut, 2 for one that overlaps. A release off the dough cuts nothing. The cookies stay
// until the scene is left, so the only difficulty is the dough filling up. The game mode is the
// plain scoring frame with the key CookieCutout; nothing happens unless the game runs.
//
// The overlap is what the preview's trigger volume reports, and those reports come with the
// physics steps, which do not run every frame. So a release waits for the first physics step
// after the preview last moved before it cuts: a quick tap on an earlier cookie is an overlap
// too, not a clean cut read from where the preview stood a frame before.
//
// Sections: CutOut · CutOutManager · CollisionTest.
#include "engine/core/pool.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace yb {

// --- CutOut ----------------------------------------------------------------------------------

// The cutter preview: its trigger volume tells whether it overlaps an earlier cookie, and its
// material shows it.
class CutOut : public TLBehaviour {
    YB_COMPONENT(CutOut)
public:
    static constexpr Color kClear{0, 1, 0, 1};
    static constexpr Color kOverlap{1, 0, 0, 1};

    std::vector<Ref<Collider>> m_liCol; // inside the trigger volume now
    Ref<MeshRenderer> m_mat;            // whose material shows the state; may be absent
    bool m_bClear = true;

    void visit(FieldVisitor& v) override;
    void onPrepare() override;
    bool bClear() const { return m_bClear; }
    void onTriggerEnter(Collider& _other) override;
    void onTriggerLeave(Collider& _other) override;

private:
    void show(const Color& _col);
};

// --- CutOutManager ---------------------------------------------------------------------------

// Moves the preview under the finger and cuts on release; idle unless the game runs.
class CutOutManager : public Behaviour {
    YB_COMPONENT(CutOutManager)
public:
    Ref<Camera> m_cam;
    int m_layerMaskFloor = -1; // the dough's layers: bit n set: layer n; -1 every layer
    Ref<CutOut> m_cutOutPreview;
    Res<Template> m_transCutOutPrefab; // the cookie left on the dough; its collider meets the preview
    glm::vec3 m_v3InvisiblePosition{0.0f}; // the preview's parking place, taken at creation
    int m_iScore = 5;   // a clean cut
    int m_iPenalty = 2; // a cut over an earlier cookie: still points, fewer
    // A cut over earlier cookies lies this far above the highest of them, so it shows on top of
    // them instead of flickering through them; 0 leaves every cut on the dough.
    float m_fLayerLift = 0.0f;
    Ref<SpecialEffect> m_effectClean;   // played where a clean cut lands; may be absent
    Ref<SpecialEffect> m_effectOverlap; // played where an overlapping cut lands; may be absent
    // Cookies cloned ahead at creation, so play cuts without cloning: about what a fast tapper
    // cuts in a round.
    int m_iCookiesAhead = 96;

    void visit(FieldVisitor& v) override;
    // Takes the parking place from where the preview stands and clones the cookies ahead.
    void onCreate() override;
    void onPhysicsStep() override;
    void onFrame() override;

    bool bCutPending() const { return m_bCutPending; }

private:
    bool parked() const;
    glm::vec3 cutPlace() const;
    void park();
    void follow();
    void cut();
    void cloneCookiesAhead();
    bool m_bCutPending = false;   // released; waiting for the overlap to catch up
    bool m_bOverlapKnown = true; // a physics step has run since the preview last moved
    std::unique_ptr<Pool> m_pool; // of the cookie template; none without one
    Res<Template> m_tplPooled;    // keeps the pool's original alive
};

// --- CollisionTest ---------------------------------------------------------------------------

// A diagnostic: writes "Test" to the log on every contact with another body.
class CollisionTest : public Behaviour {
    YB_COMPONENT(CollisionTest)
public:
    void onContactBegin(const Contact& _contact) override;
};

} // namespace yb
