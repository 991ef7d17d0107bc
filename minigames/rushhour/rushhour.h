#pragma once
// Rush hour: a sliding-block puzzle on a board seen from above. A swipe on a block sends it
// along the swipe's dominant axis until it meets something; it stops there on the half-unit
// grid. Blocks are locked to their lane by their bodies' constraints. When the big present
// leaves its zone through the gap in the board's edge the puzzle is solved: 10 points, and a
// layout not played yet in this round takes its place. Once every layout has been played the
// list fills up again (without the one just solved), each layout back in its starting
// arrangement, so a quick player never runs out of puzzles.
//
// Sections: GameModeRushHour · RushHourGift · BlockMover.
#include "engine/audio/source.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/moveable_block.h"

#include <vector>

namespace yb {

// --- GameModeRushHour --------------------------------------------------------------------------

// The layouts are the direct children of m_transLayouts, each holding one arrangement of
// blocks; scenes start with all of them inactive.
class GameModeRushHour : public GameModeHighscore {
    YB_COMPONENT(GameModeRushHour)
public:
    Ref<Transform> m_transLayouts;
    std::vector<Ref<SceneObject>> m_liGoLayouts; // not played yet in this round
    Ref<SceneObject> m_goCurrentLayout;          // absent until one is chosen

    void visit(FieldVisitor& v) override;
    // Also lists every layout and their blocks' starting places; chooses the first layout
    // unless the scene already shows one.
    void onCreate() override;
    // The base's score, then the next layout.
    void addScore(int _iValue) override;
    // Hides the current layout and shows one drawn from the unplayed ones, in its starting
    // arrangement.
    void nextLayout();

private:
    struct StartPlace {
        Ref<MoveableBlock> block;
        glm::vec3 v3LocalPosition{0.0f};
    };
    void refill();
    void arrange(const SceneObject& _layout);
    std::vector<StartPlace> m_arStartPlaces;
};

// --- RushHourGift ------------------------------------------------------------------------------

// The zone the big present starts in: a trigger that only the present's layer meets. The
// present leaving it solves the puzzle.
class RushHourGift : public TLBehaviour {
    YB_COMPONENT(RushHourGift)
public:
    int m_iScore = 10;
    Ref<SpecialEffect> m_specialEffect; // played at the solve; may be absent

    void visit(FieldVisitor& v) override;
    void onTriggerLeave(Collider& _col) override;
};

// --- BlockMover --------------------------------------------------------------------------------

// Turns a swipe into a move of the block under the press, decided at the release: dragging
// does not move the block. Lives on the camera.
class BlockMover : public Behaviour {
    YB_COMPONENT(BlockMover)
public:
    Ref<Camera> m_cam;              // its own object's camera when not set
    Ref<MoveableBlock> m_moveable;  // picked by the current press
    glm::vec3 m_v3MouseStart{0.0f}; // pixels, where the press went down
    Ref<AudioSource> m_audio;       // plays the two clips below; may be absent
    Res<AudioClip> m_audioClipSlide;   // a block starts sliding
    Res<AudioClip> m_audioClipBlocked; // a swipe along an axis the block is locked on

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

private:
    void pick(glm::vec2 _v2Pixel);
    void release(glm::vec2 _v2Pixel);
    void play(const Res<AudioClip>& _clip);
};

} // namespace yb
