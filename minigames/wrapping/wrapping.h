#pragma once
// Wrapping: a cube-shaped present stands on a floor strewn with loose pieces of wrapping paper, one
// a cell. A swipe up, down, right or left (its dominant axis; a swipe of at most 5 % of the screen
// width is none, an exact diagonal goes sideways) rolls the present one cell over its bottom edge
// on that side; rolls whose edge lies outside the roll area do nothing, and a swipe made during a
// roll is carried out after it if that comes within 0.3 s. When the present comes to rest on a
// piece, the piece sticks to the side that now faces down: an unwrapped side scores +1, an already
// wrapped one wastes the piece and costs 1 (never below 0). Six wrapped sides swirl the present
// away, score its bonus and bring the next, harder layout (the last layout comes again). A layout
// has a fixed number of pieces: using the last one without finishing the present puts the layout
// and the present back as they started. Cells without paper cost nothing.
//
// The present is a cube of edge 1 centred on its position, resting on y = 0; each face carries a
// side object, and the side whose world y is below 0.05 is the one facing down.
//
// Sections: GameModeWrapping · RollingCube · Wrappable · WrapHint · WrapLayout · UnWrappable.
#include "engine/core/curve.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace yb {

// --- GameModeWrapping --------------------------------------------------------------------------

// The layouts are the difficulty stages (the scene starts with the first one active); the present
// is among the resetables.
class GameModeWrapping : public GameModeIncreasing {
    YB_COMPONENT(GameModeWrapping)
public:
    int m_iWraps = 0; // pieces of the active layout, published by that layout

    void visit(FieldVisitor& v) override;
    void initGame() override;
    // The present is complete: on to the next layout, or the last one again when there is none.
    void nextLayout();
};

// --- RollingCube -------------------------------------------------------------------------------

// What the wrapped and the unwrapping present share: reading swipes and rolling over a bottom edge
// about a pivot object made at creation ("RotationParent"), which the cube stays attached to.
class RollingCube : public Resetable {
public:
    // A swipe of at most this share of the screen width on both axes is none.
    static constexpr float kMinSwipe = 0.05f;
    // A side this close above the floor (or below it) faces down.
    static constexpr float kBottomHeight = 0.05f;
    // How far below its centre the present looks for paper.
    static constexpr float kRayLength = 2.0f;

    Curve m_animCurveRot = Curve::easeInOut();  // progress of a roll over normalised time
    int m_layerMaskWrap = 0;                    // bit n: paper lies on layer n
    float m_fRotationTime = 0.5f;               // seconds of scaled game time for one roll
    glm::vec2 m_v2TouchStart{0.0f};             // pixels, where the last press went down
    bool m_bRotating = false;                   // a roll is under way (or the present is finishing)
    Ref<Transform> m_transRotationParent;       // the pivot turned during a roll
    float m_fInputCacheTime = 0.3f;             // how long a swipe made during a roll may wait
    std::vector<Ref<Transform>> m_arTransSides; // the six side objects
    glm::vec3 m_v3StartPos{0.0f};               // world position at creation

    void visit(FieldVisitor& v) override;
    // Also makes the pivot and notes the start position.
    void onCreate() override;
    // Reads swipes in every state (a press on a widget is none); rolls only advance while time runs.
    void onFrame() override;

    // Rolls about the world axis _v3Rotation by _fAngle degrees, pivoting on _v3Point.
    Routine rotate(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle, bool _bNoBack);
    // Waits up to m_fInputCacheTime for the current roll to end, then makes the same roll from
    // where the present stands then, if that edge is in the roll area too.
    Routine cacheInput(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle);
    // The side facing down; the present's own transform when none does.
    Transform& transBottomSide() const;
    // The paper piece under the present's centre, or nullptr.
    Transform* transPaperBelow() const;
    static glm::vec3 v3LerpNoClamp(glm::vec3 _v3From, glm::vec3 _v3To, float _fT) {
        return _v3From + (_v3To - _v3From) * _fT;
    }

protected:
    // Runs when a roll has ended; it must clear m_bRotating unless the cube is to stay busy.
    virtual void postRotation(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle, bool _bNoBack) = 0;
    // Whether a roll about an edge at _v3Point may start; every roll may by default.
    virtual bool bMayRollAbout(glm::vec3 /*_v3Point*/) const { return true; }

private:
    void swipe(glm::vec2 _v2Share);
    bool m_bTouchOnUi = false; // the current press went down on a widget (the pause button)
};

// --- Wrappable ---------------------------------------------------------------------------------

class Wrappable : public RollingCube {
    YB_COMPONENT(Wrappable)
public:
    int m_iSidesWrapped = 0;
    int m_iWrapsUsed = 0;                      // pieces used so far in this layout
    Ref<BoxCollider> m_boxColRollArea;         // pivots outside its world bounds are refused
    int m_iScore = 0;                          // bonus for a complete present
    Ref<ParticleSystem> m_particleSystemSwirl; // its children are part of the swirl
    Ref<GameModeWrapping> m_gameModeWrapping;
    Ref<SceneObject> m_goVis; // the visible body, hidden during the swirl
    // Feedback, each may be absent: played where the paper lay, where the present landed on an
    // empty cell, and where it was completed.
    Ref<SpecialEffect> m_effectWrap;
    Ref<SpecialEffect> m_effectWaste;
    Ref<SpecialEffect> m_effectLand;
    Ref<SpecialEffect> m_effectBonus;

    void visit(FieldVisitor& v) override;
    // Also reports missing scene values the game cannot do without.
    void onCreate() override;
    // Takes off the paper, stops the swirl and puts the present at its start position; its
    // orientation stays as it is.
    void reset() override;
    // The swirl has played: the bonus and the next layout.
    void wrapFinished();
    // Whether the side object facing the world direction _v3Direction has paper on it.
    bool bSideWrapped(glm::vec3 _v3Direction) const;

protected:
    void postRotation(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle, bool _bNoBack) override;
    bool bMayRollAbout(glm::vec3 _v3Point) const override;

private:
    void wrap(Transform& _transBottom, Transform& _transPaper);
    void addScore(int _iValue);
};

// --- WrapHint ----------------------------------------------------------------------------------

// Marks on the floor around the resting present, one for each way it can roll, so a player on a
// phone sees which sides are wrapped, the hidden ones too: a roll that way lands that side on the
// floor. The object follows the present (position only); it shows nothing while the present rolls.
class WrapHint : public Behaviour {
    YB_COMPONENT(WrapHint)
public:
    Ref<Wrappable> m_wrappable;
    // Up, down, right, left: what shows when the side facing that way is wrapped, and when not.
    std::vector<Ref<SceneObject>> m_arGoWrapped;
    std::vector<Ref<SceneObject>> m_arGoOpen;

    void visit(FieldVisitor& v) override;
    void onAfterFrame() override;
};

// --- WrapLayout --------------------------------------------------------------------------------

// One arrangement of paper pieces: its direct children, noted before play.
class WrapLayout : public Resetable {
    YB_COMPONENT(WrapLayout)
public:
    Ref<GameModeWrapping> m_gameMode;
    std::vector<Ref<Transform>> m_liTransChildren;
    std::vector<glm::vec3> m_liV3StartPos;
    std::vector<glm::quat> m_liQuatRotations;
    std::vector<int> m_liILayer;
    int m_iWraps = 0;

    void visit(FieldVisitor& v) override;
    void onPrepare() override;
    void onCreate() override;
    // Notes where each direct child starts, once: as the game starts, or else at creation.
    void notePieces();
    // Publishes the piece count to the game mode.
    void onEnable() override;
    // Every piece back on the floor where it started, wasted or stuck to the present alike.
    void reset() override;

private:
    bool m_bPiecesNoted = false;
};

// --- UnWrappable -------------------------------------------------------------------------------

// The inverse present, for laying paper out: it rolls like the present, and where it comes to rest
// on an empty cell its downward side drops a piece of its paper there. Onto a cell with paper, or
// with nothing left to drop there, it rolls back. It keeps no score.
class UnWrappable : public RollingCube {
    YB_COMPONENT(UnWrappable)
public:
    int m_iLayerWrap = 0;         // the layer given to dropped paper
    Ref<Transform> m_transLayout; // the new parent of dropped paper

    void visit(FieldVisitor& v) override;
    // Takes off the paper left on its sides and puts the cube at its start position.
    void reset() override;

protected:
    void postRotation(glm::vec3 _v3Point, glm::vec3 _v3Rotation, float _fAngle, bool _bNoBack) override;
};

} // namespace yb
