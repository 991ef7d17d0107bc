#pragma once
// Sorting: one object at a time stands on the spot in the middle; the player swipes it up, down,
// left or right and it slides along the floor, along the swipe's larger share, into the box on
// that side. The box for its kind scores +2, any other box costs a point (never below 0). The
// next object stands on the spot as soon as one starts sliding, so play goes as fast as the
// player swipes. A swipe while the waiting object still moves brings no new object: the block
// holds it for a moment and carries it out once it is still, and when the object it took away
// is gone, the next one stands on the spot.
//
// The next object appears where the swiped one still stands: scenes put the objects on a layer
// that does not collide with itself, or the newcomer would knock the leaving one to a stop.
//
// Sections: GameModeSorting · SortingBox.
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/moveable_block.h"

#include <vector>

namespace yb {

// --- GameModeSorting ---------------------------------------------------------------------------

class GameModeSorting : public GameModeHighscore {
    YB_COMPONENT(GameModeSorting)
public:
    std::vector<Res<Template>> m_arPrefabs; // the kinds; each rooted in a DizzyObject placed on the spot
    Ref<DizzyObject> m_dizzyCurrent;        // the object the next swipe moves
    glm::vec3 m_v3TouchStart{0.0f};         // pixels, where the last press went down
    Ref<SpecialEffect> m_effectSlide;       // played where a slide starts; may be absent

    void visit(FieldVisitor& v) override;
    // Also reports templates that carry no DizzyObject (they are never drawn).
    void onCreate() override;
    // Also brings the first object.
    void initGame() override;
    // Also reads the swipes while play runs, and brings the next object when the waiting one is
    // gone without a swipe that started its slide (a held swipe took it into a box).
    void gameUpdate() override;

    // Clones a template drawn at random where the template stands; it becomes the current object.
    void nextObject();

private:
    // Sends the current object along a swipe of _v2Share of the screen's width and height.
    void swipe(glm::vec2 _v2Share);
    bool m_bTouchOnUi = false; // the current press went down on a widget (the pause button)
};

// --- SortingBox --------------------------------------------------------------------------------

// A box around the spot (a trigger volume): an object that slides in is judged against the kind
// the box takes, scored and taken away. Other bodies pass unjudged.
class SortingBox : public Behaviour {
    YB_COMPONENT(SortingBox)
public:
    int m_iType = 0;          // the kind that belongs in this box
    int m_iScore = 2;         // for an object of that kind
    int m_iPenalty = -1;      // for any other
    Ref<SpecialEffect> m_effectScore;   // played where a right object lands; may be absent
    Ref<SpecialEffect> m_effectPenalty; // played where a wrong one lands; may be absent

    void visit(FieldVisitor& v) override;
    void onTriggerEnter(Collider& _other) override;
};

} // namespace yb
