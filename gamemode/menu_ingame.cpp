/*
 * Connects the in-game menu's buttons to the current game mode and the loading screen, and puts
 * the advert step in front of a restart. Start and pause are passed on to GameMode, while this
 * menu only moves the panels. A restart runs from restart() to showAd() and reaches
 * RestartInternal() either at once or later, through the advert service's call to the listener.
 * The two advert panels work apart from the menu: one counts down by itself and then finishes the
 * game, the other draws whatever the advert service is showing.
 */
#include "gamemode/menu_ingame.h"

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "gamemode/game_mode_highscore.h"
#include "calendar/level_order.h"
#include "shell/loading_screen.h"
#include "shell/sound_manager.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace yb {
namespace {

void buttonSound() {
    if (auto* sound = SoundManager::instance()) sound->buttonSound();
}

void buttonBackSound() {
    if (auto* sound = SoundManager::instance()) sound->buttonBackSound();
}

void resumeMenuMusic() {
    if (auto* sound = SoundManager::instance()) sound->resumeDefaultMusic(4.0f);
}

// A panel the scene leaves unset is skipped, so callers need no check of their own.
void show(const Ref<UIToggleablePanel>& panel, bool state) {
    if (panel) panel->toggle(state);
}

void setText(const Ref<UiLabel>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

} // namespace

// --- MenuIngame -----------------------------------------------------------------------------

void MenuIngame::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_labelScore", m_labelScore);
    v.field("m_labelTime", m_labelTime);
    v.field("m_panelStart", m_panelStart);
    v.field("m_panelPause", m_panelPause);
    v.field("m_panelNoHighscore", m_panelNoHighscore);
    v.field("m_labelNoHighscore", m_labelNoHighscore);
    v.field("m_panelNewHighscore", m_panelNewHighscore);
    v.field("m_labelHighscore", m_labelHighscore);
    v.field("m_panelSkip", m_panelSkip);
    v.field("m_panelFBError", m_panelFBError);
    v.field("m_tutorial", m_tutorial);
    v.op("startGame", [this] { startGame(); });
    v.op("togglePause", [this] { togglePause(); });
    v.op("restart", [this] { restart(); });
    v.op("buttonFinishGame", [this] { buttonFinishGame(); });
    v.op("buttonSkipAd", [this] { buttonSkipAd(); });
    v.op("buttonNoSkip", [this] { buttonNoSkip(); });
    v.op("GoToHighscore", [this] { GoToHighscore(); });
    v.op("buttonError", [this] { buttonError(); });
}

void MenuIngame::onCreate() {
    TLBehaviour::onCreate();
    auto& ads = world().service<AdService>();
    const char* appId = std::getenv(kAdAppIdVariable);
    // getenv() gives null for an unset variable, so the pointer is tested before its first
    // character.
    if (appId && *appId) ads.initialize(appId);
    ads.addListener(*this);
}

void MenuIngame::onFirstFrame() {
    // With any other kind of game mode, or without a day table, m_iNumber keeps the value it had.
    if (auto* mode = GameMode::current<GameModeHighscore>())
        if (auto* order = LevelOrder::instance()) m_iNumber = order->iLevelNumber(mode->m_eGameKey);
    // Needs the day found above: day 7 reads "AD_DISABLED_GAME_7". Only a stored 1 switches the
    // adverts off.
    const std::string key = s_strAdDisabledKey + std::to_string(m_iNumber);
    auto& store = world().service<Store>();
    if (store.hasKey(key)) m_bAdDisabled = store.getInt(key) == 1;
}

void MenuIngame::setTime(float _fTime) {
    // No rounding happens here; the caller decides how many decimals appear.
    setText(m_labelTime, fmt::format("{}", _fTime));
}

void MenuIngame::setScore(int _iScore) {
    setText(m_labelScore, std::to_string(_iScore));
}

void MenuIngame::showHighscore(int _iScore) {
    setText(m_labelHighscore, std::to_string(_iScore));
    show(m_panelNewHighscore, true);
}

void MenuIngame::showScore(int _iScore) {
    setText(m_labelNoHighscore, std::to_string(_iScore));
    show(m_panelNoHighscore, true);
}

void MenuIngame::startGame() {
    // Set before the panel moves, so bStartShown() is already false while the panel slides away.
    m_bStarting = true;
    buttonSound();
    show(m_panelStart, false);
    startRoutine(delayStart(m_panelStart ? m_panelStart->fDelay() : 0.0f));
}

Routine MenuIngame::delayStart(float _fDelay) {
    // Real time, so the wait ends even if the time scale is 0. Without a start panel the delay is
    // 0 and the loop is not entered.
    const double end = world().time().realTime + _fDelay;
    while (world().time().realTime < end)
        co_await wait::frame();
    // Looked up after the wait and not before it, because the mode may have gone in the meantime.
    if (auto* mode = GameMode::instance.get()) mode->buttonStartGame();
}

void MenuIngame::togglePause() {
    if (!m_panelPause) return;
    buttonSound();
    GameMode* mode = GameMode::instance.get();
    if (!mode) {
        m_panelPause->toggle();
        return;
    }
    // The mode answers whether the panel is to be shown. It gets the panel's delay because play
    // must not resume before the panel has slid away.
    show(m_panelPause, mode->bTogglePause(m_panelPause->fDelay()));
}

void MenuIngame::restart() {
    logLine("Restart Button");
    showAd();
}

void MenuIngame::showAd() {
    logLine("Show Ad");
    auto& ads = world().service<AdService>();
    if (!m_bAdDisabled && ads.isInitialized() && ads.isReady()) {
        // The restart is now left to onAdFinished(); calling RestartInternal() here as well would
        // load the scene behind the advert.
        ads.show(s_strAdPlacement);
        return;
    }
    RestartInternal();
}

void MenuIngame::RestartInternal() {
    buttonBackSound();
    resumeMenuMusic();
    // Loading the scene that is current leaves the back target as it was.
    if (auto* screen = LoadingScreen::instance()) screen->load(world().sceneName());
}

void MenuIngame::backToMenu() {
    resumeMenuMusic();
    buttonBackSound();
    if (auto* screen = LoadingScreen::instance()) screen->back();
    // The time scale belongs to the world, so it is put back to normal in case the game left it
    // slowed or stopped.
    world().setTimeScale(1.0f);
}

void MenuIngame::buttonFinishGame() {
    buttonSound();
    backToMenu();
}

void MenuIngame::buttonSkipAd() {
    buttonSound();
    show(m_panelSkip, true);
}

void MenuIngame::buttonNoSkip() {
    buttonBackSound();
    buttonFinishGame();
}

void MenuIngame::GoToHighscore() {
    // Hands the leaving to the game mode, whereas this class's own buttonFinishGame() goes
    // straight back to the menu.
    if (auto* mode = GameMode::instance.get()) mode->buttonFinishGame();
}

void MenuIngame::buttonError() {
    show(m_panelFBError, false);
}

// The result is ignored: whatever outcome the service reports, the player gets the restart that
// was asked for.
void MenuIngame::adCallback(AdResult) {
    RestartInternal();
}

void MenuIngame::onAdFinished(std::string_view, AdResult _eResult) {
    adCallback(_eResult);
}

// --- AdvertiseWindow ------------------------------------------------------------------------

void AdvertiseWindow::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_sprite", m_sprite);
    v.field("m_fAdDuration", m_fAdDuration);
    v.op("startAd", [this] { startAd(); });
}

void AdvertiseWindow::startAd() {
    startRoutine(playAd());
}

Routine AdvertiseWindow::playAd() {
    const double end = world().time().realTime + m_fAdDuration;
    for (double now = world().time().realTime; now <= end; now = world().time().realTime) {
        // The sprite fills as time runs out: with a duration of 10 seconds and 6 left, the fill is
        // 1 - 6/10 = 0.4.
        if (m_sprite) m_sprite->setFillAmount(1.0f - static_cast<float>(end - now) / m_fAdDuration);
        co_await wait::frame();
    }
    adFinished();
}

void AdvertiseWindow::adFinished() {
    if (auto* mode = GameMode::instance.get()) mode->buttonFinishGame();
}

// --- HouseAdCard ----------------------------------------------------------------------------

void HouseAdCard::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_goCard", m_goCard);
    v.field("m_labelCountdown", m_labelCountdown);
    v.field("m_spriteProgress", m_spriteProgress);
    v.field("m_goSkip", m_goSkip);
    v.op("skip", [this] { skip(); });
}

void HouseAdCard::onFrame() {
    auto& ads = world().service<AdService>();
    // The show's clock is moved on from here, by unscaled time, so it also runs while the game's
    // time scale is 0. currentShow() is read afterwards, so the card draws the state after this
    // frame's advance.
    if (ads.isShowing()) ads.advance(world().time().unscaledDt);
    show(ads.currentShow());
}

void HouseAdCard::show(const AdShow* _show) {
    // Runs in every frame, so the active state is touched only when it has to change; a null show
    // hides the card.
    if (m_goCard && m_goCard->activeSelf() != (_show != nullptr)) m_goCard->setActive(_show != nullptr);
    if (!_show) return;
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only when no time is left.
    setText(m_labelCountdown, std::to_string(static_cast<int>(std::ceil(_show->secondsLeft()))));
    if (m_spriteProgress && _show->duration > 0) m_spriteProgress->setFillAmount(_show->elapsed / _show->duration);
    if (m_goSkip && m_goSkip->activeSelf() != _show->canSkip()) m_goSkip->setActive(_show->canSkip());
}

void HouseAdCard::skip() {
    world().service<AdService>().skip();
}

} // namespace yb
