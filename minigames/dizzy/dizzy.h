#pragma once
// Dizzy: objects of a few kinds come one at a time, and the player swipes each left or right.
// An object of the same kind as the one before it goes the way the previous swipe went; one of
// another kind goes the other way. The very first counts as the same kind, and "the way before"
// starts as right. The player's real swipe sets the way, right or wrong. A right swipe scores +1,
// a wrong one -1 (never below 0); the object slides off sideways and the next one stands there at
// once. About half the objects repeat the last kind drawn.
//
// The next object appears where the swiped one still stands: scenes put the objects on a layer
// that does not collide with itself, or the newcomer would knock the leaving one to a stop.
//
// The objects are the toolkit's DizzyObjects.
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/moveable_block.h"

#include <vector>

namespace yb {

class GameModeDizzy : public GameModeHighscore {
    YB_COMPONENT(GameModeDizzy)
public:
    // A horizontal swipe of at most this share of the screen's width is no swipe.
    static constexpr float kMinSwipe = 0.05f;

    Ref<Transform> m_transSpawnPos;           // where new objects stand, and how they are turned
    std::vector<Res<Template>> m_arDizzyPrefabs; // the kinds; each rooted in a DizzyObject
    Ref<DizzyObject> m_dizzyCurrent;          // the object waiting for a swipe
    float m_fRepeatChance = 0.5f;             // chance of repeating the last template drawn
    glm::vec3 m_v3TouchStart{0.0f};           // pixels, where the press went down
    int m_iLastType = 0;                      // the kind of the object before the current one
    int m_iLastIndex = 0;                     // the template drawn last (0 before any draw)
    bool m_bFlip = false;                     // the previous swipe went left
    Ref<SpecialEffect> m_effectRight;         // played for a right swipe; may be absent
    Ref<SpecialEffect> m_effectWrong;         // played for a wrong swipe; may be absent

    void visit(FieldVisitor& v) override;
    // Also reports templates that carry no DizzyObject (they are never drawn).
    void onCreate() override;
    // Also brings the first object.
    void initGame() override;
    // Also reads the swipes while play runs.
    void gameUpdate() override;

    // Draws the next template (the last one again with m_fRepeatChance) and places a clone of it
    // at the spawn point; it becomes the current object.
    void spawnRandom();
private:
    // Judges a swipe of _fShare screen widths (positive: to the right) on the current object,
    // scores it, sends the object off that way and brings the next one.
    void swipe(float _fShare);
    const DizzyObject* prefab(std::size_t _index) const;
    bool m_bTouchOnUi = false; // the current press went down on a widget (the pause button)
};

} // namespace yb
