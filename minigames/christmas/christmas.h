#pragma once
// Christmas presents: a row of presents stands on fixed slots, each made of one member of up to
// three categories (box, paper, ribbon). One of them is shown again as the wish at a display
// point. A tap on a present that looks exactly like the wish scores and a new wish is chosen
// among the presents on the board; a tap on any other present costs the penalty. Either way
// the tapped present is replaced by a new random one in its slot. The wish is always a copy of
// a present on the board and only a right tap replaces that present, so one always matches.
//
// Sections: GameModeChristmas (with RandomObject) · ChristmasObject.
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/roulette_category.h"
#include "toolkit/spawning.h"

#include <array>
#include <vector>

namespace yb {

// --- GameModeChristmas -----------------------------------------------------------------------

class GameModeChristmas : public GameModeHighscore {
    YB_COMPONENT(GameModeChristmas)
public:
    static constexpr int kCategories = 3;

    // The make-up of one present: per category, the member's index in the shuffled order.
    struct RandomObject {
        std::array<int, kCategories> m_arIStyle{};
        bool Equals(const RandomObject& _other) const { return m_arIStyle == _other.m_arIStyle; }
    };

    std::vector<Ref<Transform>> m_arTransPositions; // the slots
    std::vector<Ref<Transform>> m_arTransBase;      // per slot: its present's first part
    std::vector<Ref<SpawnObject>> m_arGoCurrent;    // per slot: its present's root
    std::vector<RandomObject> m_arRandomObject;     // per slot: its present's make-up
    Res<Template> m_goChristmasObjectPrefab;        // the tappable part; its root carries a ChristmasObject
    Ref<Transform> m_transAnchorCurrent;            // where the wish is shown
    RandomObject m_objectCurrent;                   // the wish's make-up
    Ref<SpawnObject> m_goCurrent;                   // the wish shown
    Res<Template> m_goSpawnPrefab;                  // a present's root; its root carries a SpawnObject
    int m_iReward = 1;
    int m_iPenalty = -3;
    std::vector<Ref<RouletteCategory>> m_arRouletteCategories; // at most three
    // Optional feedback, played at the tapped slot.
    Ref<SpecialEffect> m_effectReward;
    Ref<SpecialEffect> m_effectPenalty;

    void visit(FieldVisitor& v) override;
    // Also sizes the per-slot arrays, shuffles every category once and checks the scene data.
    void onCreate() override;
    // Also builds every present and chooses the first wish.
    void initGame() override;

    void generateAll();
    // New presents in the given slots: one member draw per category, shared by these slots.
    void generateRandom(const std::vector<int>& _iPositions);
    // A new wish: a copy of a random slot's present at the display point, not tappable.
    void selectNew();
    // A tap on slot _iPos: judged against the wish, then the slot gets a new present.
    void clickPresent(int _iPos);

private:
    int iCategories() const;
    void place(int _iPos, RouletteCategory& _category, int _iCategory, int _iMember);
    void play(const Ref<SpecialEffect>& _effect, int _iPos) const;
};

// --- ChristmasObject -------------------------------------------------------------------------

// The tappable part of a present: a press on its collider reports its slot to the game mode.
class ChristmasObject : public TLBehaviour {
    YB_COMPONENT(ChristmasObject)
public:
    Ref<GameModeChristmas> m_gameMode;
    int m_iPosition = 0;

    void visit(FieldVisitor& v) override;
    void init(GameModeChristmas* _gameMode, int _iPos);
    // Only while the game runs: a frozen game must not hand out points.
    void onPressed() override;
};

} // namespace yb
