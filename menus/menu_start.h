#pragma once
// The start menu: the way to the calendar and the leaderboard, the main, options, credits and
// rating panels, the sound switch, and a one-time request for a store rating.
#include "shell/toggleable_panel.h"

#include <string>

namespace yb {

class MenuStart : public TLBehaviour {
    YB_COMPONENT(MenuStart)
public:
    static constexpr const char* c_strAskedForReview = "REVIEW_ASKED";
    static constexpr const char* kRatingLink = "market://details?id=com.brindlecove.yulebox";
    // Above this complete score the rating request comes by itself (once).
    static constexpr int kRatingScore = 400;

    std::string m_strSceneCalendar = "menu_levels";
    std::string m_strSceneLeaderboard = "menu_leaderboard";
    Ref<UIToggleablePanel> m_panelMain;
    Ref<UIToggleablePanel> m_panelOptions;
    Ref<UIToggleablePanel> m_panelCredits;
    Ref<UIToggleablePanel> m_panelRate;
    Ref<SceneObject> m_buttonSoundOn;
    Ref<SceneObject> m_buttonSoundOff;

    void visit(FieldVisitor& v) override;
    // Shows the sound button that matches the mute, and asks for a rating when it is due.
    void onFirstFrame() override;

    void clickCalendar();
    void clickLeaderboard();
    void clickOptions();
    void clickOptionsBack();
    void clickCredits();
    void clickCreditsBack();
    void toggleMute();
    // Shows the rating panel and remembers that it was shown.
    void clickRate();
    void confirmRate();
    void closeRate();
    void clickFacebookLogout() {}

    void loadScene(const std::string& _strName);
    void activateMain();
    void activateOptions();
    void activateCredits();

private:
    void showSoundButtons(bool muted);
    // Hides `from`, then shows `to` once the hide has completed.
    static void chain(const Ref<UIToggleablePanel>& from, const Ref<UIToggleablePanel>& to);
};

} // namespace yb
