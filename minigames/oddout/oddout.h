#pragma once
// Odd one out: a row of figures stands across the screen, one figure in each vertical strip.
// Every figure is put together from one member of each category, and all of them are alike but
// one, the odd figure. A tap in the odd figure's strip scores, a tap in any other strip costs
// more, and either way a new row stands there at once. Each category has a score threshold:
// once the score is above it, the odd figure takes the common member of that category, so the
// difference shrinks as the player gets better. While a category is unlocked the odd figure
// differs at least in the first unlocked one.
//
// Sections: GameModeOddOut · OddOutLayout.
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/roulette_category.h"

#include <vector>

namespace yb {

// --- GameModeOddOut --------------------------------------------------------------------------

class GameModeOddOut : public GameModeHighscore {
    YB_COMPONENT(GameModeOddOut)
public:
    std::vector<Ref<Transform>> m_arTransPositions; // the places, left to right: one per strip
    std::vector<Ref<Transform>> m_arTransBase;      // per place, the current figure's first part
    std::vector<Ref<SceneObject>> m_arGoCurrent;    // per place, the holder of the current figure
    int m_iSingleScore = 1;                          // a tap on the odd figure
    int m_iPenalty = -3;                             // a tap on any other place
    std::vector<Ref<RouletteCategory>> m_arRouletteCategories; // in assembly order
    std::vector<int> m_arITemplate; // the common figure's member per category (shuffled order)
    int m_iOdd = 0;                 // the place of the odd figure
    // Per category: once the score is above it, the odd figure's member of that category is the
    // common one. A missing entry never locks its category.
    std::vector<int> m_arIThreshold;
    Ref<SpecialEffect> m_effectRight; // played where the odd figure stood; may be absent
    Ref<SpecialEffect> m_effectWrong; // played where the wrong tap landed; may be absent
    // Seconds of real time a new figure takes to grow into place, so that a row that happens to
    // look like the one before still reads as new; 0 shows it at full size at once.
    float m_fPopTime = 0.2f;
    Curve m_acPop = Curve({{0.0f, 0.0f, 0.0f, 3.0f}, {0.65f, 1.12f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});

    void visit(FieldVisitor& v) override;
    // Also sizes the per-place arrays and shuffles every category once for the whole scene.
    void onCreate() override;
    // Also draws the first row.
    void initGame() override;
    // Also judges a press that began this frame (one the UI does not hold).
    void gameUpdate() override;

    // The places: m_arTransPositions.size().
    int iPlaces() const { return static_cast<int>(m_arTransPositions.size()); }
    // The strip under a screen x: the screen cut into one strip per place, from the left.
    int iPlaceAt(float _fScreenX) const;
    // A right or wrong tap on a place, then a new row.
    void judge(int _iPlace);
    // A new odd place, the common figure everywhere else, then the odd figure.
    void generateTemplate();
    // Fills the given places with new holders and figures: the common one, or the odd one.
    void generateRandom(bool _bOdd, const std::vector<int>& _iPositions);
    // Destroys every holder with its figure.
    void clearTemplate();

private:
    // The member of category _iCategory for the odd figure; _bDiffers says whether an earlier
    // category already made the difference and is updated.
    int iOddMember(int _iCategory, int _iDrawn, bool& _bDiffers);
    bool bLocked(int _iCategory) const;
    void playEffect(const Ref<SpecialEffect>& _effect, int _iPlace);
    void pop(SceneObject& _holder) const;
};

// --- OddOutLayout ----------------------------------------------------------------------------

// Keeps each place, and the figure standing on it, in the middle of its strip: the strips are
// cut from the screen's width, so their centres move with the screen's shape. Scenes put it
// after the camera's fit.
class OddOutLayout : public Behaviour {
    YB_COMPONENT(OddOutLayout)
public:
    Ref<Camera> m_cam;
    Ref<GameModeOddOut> m_gameMode;

    void visit(FieldVisitor& v) override;
    void onCreate() override { layout(); }
    void onFrame() override { layout(); }
    void layout();
};

} // namespace yb
