#pragma once
// Flip-flop: two grids of cookies, each cookie showing its iced side (up) or its baked side
// (down). The template grid shows a random pattern; tapping one of the player's cookies turns it
// over. A turn that makes the cookie agree with the template cookie in its cell scores, one that
// makes it disagree costs more. When every cell agrees the bonus is scored and the template turns
// to a new random pattern; the player's grid stays as it is. A new pattern that happens to agree
// already waits for the next agreeing turn. Wide screens show the grids side by side, tall ones
// stacked, the template above.
//
// Sections: FlipFlopCookie · GameModeFlipFlop · FlipFlopLayout.
#include "engine/ui/tween.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/camera_fit.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/tl_behaviour.h"

#include <glm/vec3.hpp>
#include <vector>

namespace yb {

class GameModeFlipFlop;

// --- FlipFlopCookie --------------------------------------------------------------------------

// One cookie: up is 0 degrees about x, down 180. Its turn plays a rotation and a hop.
class FlipFlopCookie : public TLBehaviour {
    YB_COMPONENT(FlipFlopCookie)
public:
    Ref<TweenRotation> m_tweenRotation;
    Ref<TweenPosition> m_tweenPos; // its end's y is the height of the hop
    bool m_bUp = true;             // the side that shows; the scene value agrees with the pose
    Ref<GameModeFlipFlop> m_gameMode; // only on the player's cookies
    int m_iX = 0;
    int m_iZ = 0;

    void visit(FieldVisitor& v) override;
    // Also lets the hop start and end where the tween's object stands.
    void onCreate() override;
    // A player's cookie turns over and has the turn scored, while the game runs.
    void onPressed() override;

    // Turns to the given side, with the animation even when the side does not change.
    void flip(bool _bUp);
    void flip() { flip(!m_bUp); }
    void setup(GameModeFlipFlop* _gameMode, int _iX, int _iZ);
};

// --- GameModeFlipFlop ------------------------------------------------------------------------

class GameModeFlipFlop : public GameModeHighscore {
    YB_COMPONENT(GameModeFlipFlop)
public:
    using Grid = std::vector<std::vector<Ref<FlipFlopCookie>>>; // [column][row]

    Res<Template> m_flipFlopPrefab; // a template whose root carries a FlipFlopCookie
    int m_iWidth = 4;
    int m_iHeight = 4;
    Grid m_arTemplate;
    Grid m_arUser;
    Ref<Transform> m_transLeft;  // the template grid ends here (its last column)
    Ref<Transform> m_transRight; // the player's grid begins here (its first column)
    int m_iSingleScore = 1;
    int m_iPenalty = -2;
    int m_iTemplateScore = 8;
    Ref<SpecialEffect> m_effectMatch;    // played at a cookie turned to agree; may be absent
    Ref<SpecialEffect> m_effectMismatch; // played at a cookie turned to disagree; may be absent
    Ref<SpecialEffect> m_effectComplete; // played over the player's grid on a match; may be absent

    void visit(FieldVisitor& v) override;
    // Also builds both grids.
    void onCreate() override;
    // Also draws the first pattern.
    void initGame() override;

    // Clones a cookie for every cell of both grids, under the anchors so that they move along.
    void initGrids();
    // A new random pattern on the template, every cookie turning.
    void randomFlips();
    // Scores the turn the player's cookie at (_iX, _iZ) has just made.
    void playerFlip(int _iX, int _iZ);
    // Every cell of both grids shows the same side.
    bool bCompleteMatch() const;

private:
    const FlipFlopCookie* prefab() const;
    Grid makeGrid(Transform* _anchor, float _fOffsetX, bool _bPlayer);
};

// --- FlipFlopLayout --------------------------------------------------------------------------

// Puts the two grid anchors side by side on a wide screen and one above the other on a tall one,
// and frames the camera for that arrangement.
class FlipFlopLayout : public Behaviour {
    YB_COMPONENT(FlipFlopLayout)
public:
    struct Arrangement {
        glm::vec3 m_v3Left{0.0f};  // world position of the template grid's anchor
        glm::vec3 m_v3Right{0.0f}; // world position of the player's grid's anchor
        glm::vec2 m_v2View{10.0f}; // what the camera fit keeps in view
        void visit(FieldVisitor& v);
    };

    Ref<GameModeFlipFlop> m_gameMode;
    Ref<CameraFit> m_cameraFit;
    Arrangement m_wide;
    Arrangement m_tall; // when the screen is taller than wide

    void visit(FieldVisitor& v) override;
    void onCreate() override { layout(); }
    void onFrame() override { layout(); }
    void layout();
};

} // namespace yb
