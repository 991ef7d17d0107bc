/*
 * Moves the player between panels and scenes: a navigation click plays its sound, then either
 * hides one panel and shows the next from the hide's callback, or passes a scene name to the
 * loading screen. The sound buttons mirror the sound manager's mute, and a stored flag keeps the
 * rating request from coming by itself again. Panels, sound buttons, sound manager and loading
 * screen may each be missing; the step that needs them is then skipped.
 */
#include "menus/menu_start.h"

#include "engine/core.h"
#include "engine/services/link.h"
#include "engine/store/store.h"
#include "gamemode/game_score_manager.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"

namespace yb {
namespace {

void show(const Ref<UIToggleablePanel>& panel) {
    if (panel) panel->toggle(true);
}

void buttonSound() {
    if (auto* sound = SoundManager::instance()) sound->buttonSound();
}

void buttonBackSound() {
    if (auto* sound = SoundManager::instance()) sound->buttonBackSound();
}

} // namespace

void MenuStart::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_strSceneCalendar", m_strSceneCalendar);
    v.field("m_strSceneLeaderboard", m_strSceneLeaderboard);
    v.field("m_panelMain", m_panelMain);
    v.field("m_panelOptions", m_panelOptions);
    v.field("m_panelCredits", m_panelCredits);
    v.field("m_panelRate", m_panelRate);
    v.field("m_buttonSoundOn", m_buttonSoundOn);
    v.field("m_buttonSoundOff", m_buttonSoundOff);
    v.op("clickCalendar", [this] { clickCalendar(); });
    v.op("clickLeaderboard", [this] { clickLeaderboard(); });
    v.op("clickOptions", [this] { clickOptions(); });
    v.op("clickOptionsBack", [this] { clickOptionsBack(); });
    v.op("clickCredits", [this] { clickCredits(); });
    v.op("clickCreditsBack", [this] { clickCreditsBack(); });
    v.op("toggleMute", [this] { toggleMute(); });
    v.op("clickRate", [this] { clickRate(); });
    v.op("confirmRate", [this] { confirmRate(); });
    v.op("closeRate", [this] { closeRate(); });
    v.op("clickFacebookLogout", [this] { clickFacebookLogout(); });
}

void MenuStart::onFirstFrame() {
    auto* sound = SoundManager::instance();
    // Without a sound manager the game counts as unmuted, so m_buttonSoundOn shows.
    showSoundButtons(sound && sound->bMuted());
    const Store& store = world().service<Store>();
    const bool asked = store.hasKey(c_strAskedForReview) && store.getInt(c_strAskedForReview) != 0;
    // A score of exactly 400 does not ask; 401 does.
    if (GameScoreManager::iCompleteScore() > kRatingScore && !asked) clickRate();
}

void MenuStart::showSoundButtons(bool muted) {
    if (m_buttonSoundOff) m_buttonSoundOff->setActive(muted);
    if (m_buttonSoundOn) m_buttonSoundOn->setActive(!muted);
}

void MenuStart::clickCalendar() {
    buttonSound();
    loadScene(m_strSceneCalendar);
}

void MenuStart::clickLeaderboard() {
    buttonSound();
    loadScene(m_strSceneLeaderboard);
}

void MenuStart::chain(const Ref<UIToggleablePanel>& from, const Ref<UIToggleablePanel>& to) {
    // With no panel to hide there is no callback to wait for, so the next panel is not shown
    // either.
    if (!from) return;
    // The target is captured by value because the callback may run after chain has returned, when
    // a reference could dangle.
    from->toggle(false, [to] { show(to); });
}

void MenuStart::clickOptions() {
    buttonSound();
    chain(m_panelMain, m_panelOptions);
}

void MenuStart::clickOptionsBack() {
    buttonBackSound();
    chain(m_panelOptions, m_panelMain);
}

void MenuStart::clickCredits() {
    buttonSound();
    chain(m_panelOptions, m_panelCredits);
}

void MenuStart::clickCreditsBack() {
    buttonBackSound();
    chain(m_panelCredits, m_panelOptions);
}

void MenuStart::toggleMute() {
    auto* sound = SoundManager::instance();
    if (!sound) return;
    const bool wasMuted = sound->bToggleMute();
    // The result is taken as the mute before the switch, hence the negation: false means muted
    // now, and m_buttonSoundOff shows.
    showSoundButtons(!wasMuted);
}

void MenuStart::clickRate() {
    show(m_panelRate);
    // Set on showing, not on confirming, so a player who just closes the panel is not asked again
    // by onFirstFrame.
    world().service<Store>().setInt(c_strAskedForReview, 1);
}

void MenuStart::confirmRate() {
    world().service<LinkOpener>().open(kRatingLink);
}

void MenuStart::closeRate() {
    if (m_panelRate) m_panelRate->toggle(false);
}

void MenuStart::loadScene(const std::string& _strName) {
    if (auto* screen = LoadingScreen::instance()) screen->load(_strName);
}

// These three show a panel without hiding the one that is up, unlike chain.
void MenuStart::activateMain() { show(m_panelMain); }
void MenuStart::activateOptions() { show(m_panelOptions); }
void MenuStart::activateCredits() { show(m_panelCredits); }

} // namespace yb
