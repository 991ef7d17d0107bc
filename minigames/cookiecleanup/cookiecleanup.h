#pragma once
// Cookie clean-up: rows of cookies ride a conveyor belt from right to left, exactly one burned
// cookie in every row. Tapping a burned cookie off the belt scores, tapping a good one costs a
// point, and a burned cookie that reaches the end of the belt costs five points and slows the
// belt by a fifth (never below its start speed). Otherwise the belt speeds up in proportion to
// its own speed, so it settles where the player starts to miss.
//
// Sections: CookieType · CleanableCookie · ProductionLine · GameModeCookieCleanUp · CookieSelector.
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "toolkit/feedback_effect.h"

#include <array>
#include <string_view>
#include <vector>

namespace yb {

// --- CookieType ------------------------------------------------------------------------------

enum class CookieType { Burn = 0, NoBurn = 1 };
inline const auto& enumNames(CookieType) {
    static constexpr std::array<std::string_view, 2> names = {"Burn", "NoBurn"};
    return names;
}

// --- CleanableCookie -------------------------------------------------------------------------

// One cookie on the belt. It leaves once: tapped off, or at the end of the belt (a trigger).
class CleanableCookie : public Behaviour {
    YB_COMPONENT(CleanableCookie)
public:
    CookieType m_eType = CookieType::NoBurn;
    Ref<SpecialEffect> m_effect;     // optional; played when it is tapped off
    Ref<SpecialEffect> m_effectMiss; // optional; played when it reaches the end burned, so the
                                     // player sees and hears what the penalty was for

    void visit(FieldVisitor& v) override;
    // Scores it with the game mode, plays the effect and destroys the cookie.
    void cleanUp();
    // The end of the belt: a burned cookie is a miss; either way the cookie goes.
    void onTriggerEnter(Collider& _other) override;
};

// --- ProductionLine --------------------------------------------------------------------------

// The look of an endless belt: segments that slide left and come round again on the right,
// and reels that turn with them. The central segment, reel and frame piece are the templates
// of the others.
class ProductionLine : public TLBehaviour {
    YB_COMPONENT(ProductionLine)
public:
    int m_iWidth = 3;                       // segments: the central one plus m_iSide each side
    static constexpr float m_fWidth = 9.0f; // length of one segment, world units
    Ref<Transform> m_transLine;
    Ref<Transform> m_transReel;  // its local height is the reel's radius
    Ref<Transform> m_transFrame;
    std::vector<Ref<Transform>> m_liTransReels;
    std::vector<Ref<Transform>> m_liTransLines;
    float m_fReelRadius = 0.0f;
    float m_fReelPerimeter = 0.0f;
    int m_iSide = 0;

    void visit(FieldVisitor& v) override;
    // Measures the reel and builds the other parts.
    void onCreate() override;
    // Clones frame, reel and segment m_iSide times on each side, plus one more segment on the
    // right, so the belt still reaches across while a segment comes round.
    void generateLineParts();
    // Turns the reels and slides the segments left by _fDistance world units.
    void move(float _fDistance);

private:
    void cloneParts(int _k);
};

// --- GameModeCookieCleanUp -------------------------------------------------------------------

class GameModeCookieCleanUp : public GameModeHighscore {
    YB_COMPONENT(GameModeCookieCleanUp)
public:
    float m_fStartSpeed = 1.0f; // world units per second; also the lowest after slow-downs
    float m_fSpeed = 0.0f;
    int m_iReward = 1;       // a burned cookie taken off
    int m_iPenalty = -1;     // a good cookie taken off
    int m_iMissPenalty = -5; // a burned cookie at the end of the belt
    std::vector<Ref<Transform>> m_arTransSpawnPos; // the slots of a row, for the unmoved carrier
    float m_fSpeedIncreasePerSecond = 0.5f;        // relative growth of the speed per second
    Res<Template> m_prefabBurn;                    // roots carry a CleanableCookie
    Res<Template> m_prefabNoBurn;
    Ref<Transform> m_transMover; // the carrier; every cookie is its child
    float m_fDistance = 0.0f;    // belt travel since the last row
    int m_iPrevious = 0;         // rows spawned so far
    Ref<ProductionLine> m_productionLine;

    // Rows are this far apart along the belt, world units.
    static constexpr float kRowSpacing = 2.0f;

    void visit(FieldVisitor& v) override;
    // Also sets the speed to the start speed.
    void onCreate() override;
    // Also puts the first row on the belt.
    void initGame() override;
    // Also grows the speed, moves the belt and adds a row for every two units it travelled.
    void gameUpdate() override;
    // The points for a cookie taken off.
    void cleanup(CookieType _type);
    // The penalty, and the belt slowed by a fifth but not below the start speed.
    void missedBurnedCookie();
    // One cookie in each slot, one of them (at random) burned.
    void spawnRow();

    // Advances the belt by one frame of _fDt seconds (the body of gameUpdate).
    void moveBelt(float _fDt);

private:
    const SceneObject* prefab(const Res<Template>& _tpl) const;
};

// --- CookieSelector --------------------------------------------------------------------------

// Turns a press that began this frame into taking off the cookie under it.
class CookieSelector : public Behaviour {
    YB_COMPONENT(CookieSelector)
public:
    Ref<Camera> m_cam;
    int m_layerMask = -1; // bit n set: layer n may be hit; -1 every layer

    void visit(FieldVisitor& v) override;
    void onFrame() override;
};

} // namespace yb
