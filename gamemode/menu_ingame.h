#pragma once
// The in-game menu every game scene clones: score and time, the start panel with the tutorial,
// pause, the two result panels, and the advert gate in front of a restart. Also the two advert
// panels: the countdown window that leaves a finished game, and the card that shows the house
// advert of the advertising service.
#include "engine/services/adverts.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "shell/toggleable_panel.h"
#include "shell/tutorial_screen.h"
#include "toolkit/tl_behaviour.h"

#include <string>

namespace yb {

// The environment variable that holds the app's identifier at the advertising service. Unset or
// empty: the service is never initialised, so every restart happens without an advert.
inline constexpr const char* kAdAppIdVariable = "YULEBOX_AD_APP_ID";

class MenuIngame : public TLBehaviour, public AdListener {
    YB_COMPONENT(MenuIngame)
public:
    static inline const std::string s_strAdDisabledKey = "AD_DISABLED_GAME_";
    static inline const std::string s_strAdPlacement = "LevelReplay";

    Ref<UiLabel> m_labelScore;
    Ref<UiLabel> m_labelTime;
    Ref<UIToggleablePanel> m_panelStart; // shown when the scene opens
    Ref<UIToggleablePanel> m_panelPause;
    Ref<UIToggleablePanel> m_panelNoHighscore;
    Ref<UiLabel> m_labelNoHighscore;
    Ref<UIToggleablePanel> m_panelNewHighscore;
    Ref<UiLabel> m_labelHighscore;
    Ref<UIToggleablePanel> m_panelSkip;
    Ref<UIToggleablePanel> m_panelFBError;
    Ref<TutorialScreen> m_tutorial; // filled by the game mode at its creation
    int m_iNumber = 1;              // the game's day, set before the first frame
    bool m_bAdDisabled = false;

    void visit(FieldVisitor& v) override;
    // Initialises the advertising service from the setting and listens to it.
    void onCreate() override;
    // Takes the day from the current scoring game mode and reads the stored advert switch.
    void onFirstFrame() override;

    // Called by the game mode.
    void setTime(float _fTime);
    void setScore(int _iScore);
    void showHighscore(int _iScore);
    void showScore(int _iScore);
    // The pause button and the back key during play: pauses at once, resumes once the pause
    // panel has slid away.
    void togglePause();

    // Bound to the menu's buttons.
    void startGame();
    // The start card is up and its button not pressed yet.
    bool bStartShown() const { return m_panelStart && !m_bStarting; }
    void restart();
    void buttonFinishGame();
    void buttonSkipAd();
    void buttonNoSkip();
    void GoToHighscore();
    void buttonError();

    // A restart behind the advert: shown when the service is initialised and ready and adverts
    // are on for this game; otherwise the restart happens at once.
    void showAd();
    void RestartInternal();
    void backToMenu();
    Routine delayStart(float _fDelay);
    void adCallback(AdResult _eResult);

    void onAdFinished(std::string_view _strPlacement, AdResult _eResult) override;

private:
    bool m_bStarting = false;
};

// A countdown shown as a filling sprite; at its end the finished game is left as its result
// panel's button would.
class AdvertiseWindow : public Behaviour {
    YB_COMPONENT(AdvertiseWindow)
public:
    Ref<UiSprite> m_sprite;
    float m_fAdDuration = 10.0f; // seconds of real time

    void visit(FieldVisitor& v) override;
    void startAd();
    Routine playAd();
    void adFinished();
};

// The house advert on screen: while the advertising service shows one, the card is active, the
// countdown runs on real time and the skip button becomes usable once the show allows it. Sits
// on an object that stays active; the card is a child panel.
class HouseAdCard : public Behaviour {
    YB_COMPONENT(HouseAdCard)
public:
    Ref<SceneObject> m_goCard;
    Ref<UiLabel> m_labelCountdown; // whole seconds left
    Ref<UiSprite> m_spriteProgress; // filled from 0 to 1 over the show
    Ref<SceneObject> m_goSkip;     // the skip button, active once skipping is allowed

    void visit(FieldVisitor& v) override;
    void onFrame() override;
    // The skip button; does nothing before the show allows it.
    void skip();

private:
    void show(const AdShow* _show);
};

} // namespace yb
