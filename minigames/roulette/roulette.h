#pragma once
// Roulette: a target figure stands on the left, put together from one member of each of four
// categories (for a snowman: body, scarf, face, hat). Beside it the player builds a copy one
// category at a time: the members of the current category take turns at the copy's place, fast
// at first and slower and slower, and a tap anywhere stops the turn on the member showing. A
// right member scores, a wrong one costs more; nothing is retried. After the fourth category
// both figures go, a copy right in every category earns a bonus, and a new target is drawn.
//
// Sections: GameModeRoulette.
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/roulette_category.h"

#include <array>
#include <vector>

namespace yb {

// --- GameModeRoulette ------------------------------------------------------------------------

class GameModeRoulette : public GameModeHighscore {
    YB_COMPONENT(GameModeRoulette)
public:
    static constexpr int kCategories = 4; // one match flag each

    Ref<Transform> m_transPositionTemplate; // where the target figure stands
    Ref<Transform> m_transPositionRoulette; // where the copy is built
    int m_iSingleScore = 1;                 // a right member
    int m_iPenalty = -3;                    // a wrong member
    int m_iCompleteScore = 5;               // a copy right in every category
    std::vector<Ref<RouletteCategory>> m_arRouletteCategories; // in building order
    Curve m_animCurveRouletteSpeed{{{0.0f, 0.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
    float m_fRouletteMinStepTime = 0.2f;  // seconds a member shows when a category starts
    float m_fRouletteMaxStepTime = 1.0f;  // once slowed down
    float m_fRouletteSlowDownTime = 5.0f; // seconds of game time from fast to slow
    // Feedback, each optional: a right member, a wrong one, a whole right copy.
    Ref<SpecialEffect> m_effectMatch;
    Ref<SpecialEffect> m_effectMiss;
    Ref<SpecialEffect> m_effectComplete;
    Ref<AudioSource> m_audioStep; // optional: its clip ticks at every step of the roulette

    // The round's state.
    std::vector<int> m_arITemplate;               // per category: the target's shuffled index
    std::array<bool, kCategories> m_arBMatch{};   // categories matched in the current copy
    int m_iCategory = 0;                          // the category being built
    int m_iCategoryObject = 0;                    // the shuffled index showing in the roulette
    std::vector<Ref<SceneObject>> m_liGoTemplate; // the target's parts
    std::vector<Ref<SceneObject>> m_liGoCopy;     // the copy's parts of the finished categories
    std::vector<Ref<SceneObject>> m_liGoCurrentCategory; // one per member, in shuffled order
    float m_fRouletteStartTime = 0.0f;            // scaled game time at the category's start
    Ref<Transform> m_transTemplateBase;           // the target's first part
    Ref<Transform> m_transCopyBase;               // the copy's first part

    void visit(FieldVisitor& v) override;
    // Also checks the scene: two placement points and exactly four categories.
    void onCreate() override;
    // Also readies the parts play needs, draws the first target and starts the roulette of the
    // first category.
    void initGame() override;
    // Also stops the roulette on a tap that the menu does not take.
    void gameUpdate() override;

    // A new target: every category shuffled, one member each, then the first category's roulette.
    void generateTemplate();
    // Keeps the chosen member of the finished category (unless _bStart) and lays out the next
    // category's members at the copy's place, one of them showing at random.
    void startCategory(bool _bStart);
    // One step of the roulette: waits the current step time, then shows the next member.
    Routine nextCategoryObject();
    // The tap: judges the member showing and moves on to the next category or a new target.
    void nextCategory();
    void objectMatch();
    // The bonus for a whole right copy, then the copy's parts go.
    void clearCopy();
    void clearTemplate();
    // Seconds the showing member stays at the current game time.
    float fStepTime() const;

private:
    // The categories the game builds: the first four, present ones only.
    int iCategories() const;
    RouletteCategory* category(int _iIndex) const;
    // Clone _iMember of _iCategory at _at; later categories take the base's world scale.
    SceneObject* clonePart(int _iCategory, int _iMember, const Transform& _at, Transform* _transBase) const;
    void show(int _iIndex, bool _bShow);
    // Back to the category that cloned it, for reuse.
    void giveBack(SceneObject& _part);
    void giveBackAll(std::vector<Ref<SceneObject>>& _li);
};

} // namespace yb
