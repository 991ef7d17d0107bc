#pragma once
// Whack: objects pop up from the fields of a board in waves and the player taps them. A tapped
// object scores at once; one left alone sinks back and scores its no-tap value; a tap on an
// empty field costs a penalty. Bad objects get more common and waves come faster over the round.
//
// Sections: WhackSpawnable · WhackField · GameModeWhack · WhackToucher.
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/spawning.h"
#include "toolkit/feedback_effect.h"

#include <memory>
#include <vector>

namespace yb {

class WhackField;

// --- WhackSpawnable --------------------------------------------------------------------------

// One popped-up object. Its colliders sit on direct children of its object (see WhackToucher).
class WhackSpawnable : public Spawnable {
    YB_COMPONENT(WhackSpawnable)
public:
    int m_iScoreWhack = 0;              // added when tapped
    int m_iScoreNoWhack = 0;            // added when it sinks back untapped
    Ref<WhackField> m_whackField;       // the field holding it, set on placement
    Ref<SpecialEffect> m_specialEffect; // played on a tap; may be absent

    WhackField* whackField() const { return m_whackField.get(); }
    void setWhackField(WhackField* _field) { m_whackField = _field; }

    void visit(FieldVisitor& v) override;
    // Effect, score, frees the field and takes the object out of play at once (a running
    // disappearance is abandoned with its no-tap score). With an effect, all but the effect
    // vanishes and the object goes back to its pool once the show is over: whole, so the pool
    // can reuse it.
    void whack();
    // The end of the disappearance after the stay ran out: the no-tap score, then the base.
    void despawnCallback() override;

private:
    void hideAllBut(const SceneObject& _kept);
};

// --- WhackField ------------------------------------------------------------------------------

// One hole of the board: holds at most one object and times its stay.
class WhackField : public TLBehaviour {
    YB_COMPONENT(WhackField)
public:
    int m_iHitClearFieldPenalty = -1; // added when the empty field is tapped
    Ref<WhackSpawnable> m_wackable;   // the object placed; empty once the field is cleared
    Ref<Transform> m_transSpawnPosition;

    void visit(FieldVisitor& v) override;
    // Places a clone from _pool at the spawn point for _fShowForSeconds of scaled game time.
    void spawnObj(const std::shared_ptr<Pool>& _pool, float _fShowForSeconds);
    // Waits the stay out, then sends the object away; the field is cleared when it has gone.
    Routine clearAfter(float _fSeconds);
    // Ends the occupation: stops the stay timer and gives the field back to the game mode.
    void clear();
    // A tap on the field: hits its live object, or costs the penalty when it is empty.
    void whack();
};

// --- GameModeWhack ---------------------------------------------------------------------------

class GameModeWhack : public GameModeHighscore {
    YB_COMPONENT(GameModeWhack)
public:
    std::vector<Ref<WhackField>> m_arFields;
    std::vector<Ref<WhackField>> m_liFieldsFree; // fields without an object; cleared ones go last
    Res<Template> m_spawnableGood;               // templates whose root carries a WhackSpawnable
    Res<Template> m_spawnableBad;
    float m_fChanceBadMin = 0.1f;
    float m_fChanceBadMax = 0.4f;
    float m_fMinShowTime = 1.0f; // seconds an object stays, drawn per object
    float m_fMaxShowTime = 3.0f;
    float m_fChanceBadCurrent = 0.0f;
    Curve m_animCurveSpawnRate = Curve::easeInOut(); // elapsed fraction -> blend to the shortest interval
    float m_fMaxSpawnDelay = 2.0f; // wave interval at the start, seconds of scaled game time
    float m_fMinSpawnDelay = 1.0f; // wave interval at the end
    // Clones of the two templates, made at creation (empty for a broken template).
    std::shared_ptr<Pool> m_poolGood;
    std::shared_ptr<Pool> m_poolBad;

    void visit(FieldVisitor& v) override;
    // Also puts every field on the free list, in array order, and makes the pools.
    void onCreate() override;
    // Also starts the waves: the first comes at once.
    void initGame() override;
    // Also raises the bad-object chance with the elapsed time.
    void gameUpdate() override;

    // One wave, then the wait to the next, then a new sequence.
    Routine spawnNext();
    // One to three objects in distinct free fields; writes "index/free" for each.
    void spawnRandom();
    // Gives a field back to the free list (at its end).
    void clearField(WhackField& _field);
    // The wait before the next wave at the current elapsed time, seconds.
    float fSpawnDelay() const;

private:
    std::shared_ptr<Pool> makePool(const Res<Template>& _tpl);
};

// --- WhackToucher ----------------------------------------------------------------------------

// Turns a press that began this frame into a tap on the field or object under it.
class WhackToucher : public Behaviour {
    YB_COMPONENT(WhackToucher)
public:
    Ref<Camera> m_cam;
    int m_layerMaskFloor = -1; // bit n set: layer n may be hit; -1 every layer

    void visit(FieldVisitor& v) override;
    void onFrame() override;
};

} // namespace yb
