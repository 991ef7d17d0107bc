/*
 * Shows one game's title, best score, day and picture, and lets the player walk through the open
 * days and start the game shown. Everything turns on the shared key: step() changes it,
 * updateDisplay() draws from it, and buttonLoadLevel() checks it against the calendar before
 * loading. Without a LevelOrder the title is empty, the day reads 1 and the buttons do nothing.
 */
#include "gamemode/menu_game_scores.h"

#include "engine/core.h"
#include "engine/data/resources.h"
#include "gamemode/game_score_manager.h"
#include "calendar/level_order.h"
#include "shell/loading_screen.h"

#include <fmt/format.h>

namespace yb {

GameKey MenuGameScores::s_eKeyCurrent = GameKey::Drop;

void MenuGameScores::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_uiTexture", m_uiTexture);
    v.field("m_labelTitle", m_labelTitle);
    v.field("m_labelScore", m_labelScore);
    v.field("m_labelDay", m_labelDay);
    v.field("m_labelPlay", m_labelPlay);
    v.field("m_labelPlayGerman", m_labelPlayGerman);
    v.op("nextGame", [this] { nextGame(); });
    v.op("previousGame", [this] { previousGame(); });
    v.op("buttonLoadLevel", [this] { buttonLoadLevel(); });
}

std::string MenuGameScores::strTitleFromKey(GameKey _eKey) {
    auto* order = LevelOrder::instance();
    return order ? order->strTitleFromKey(_eKey) : std::string();
}

void MenuGameScores::updateDisplay() {
    const std::string title = strTitleFromKey(s_eKeyCurrent);
    // The score comes from the store, so a best still pending in memory does not show until it has
    // been applied.
    if (m_labelScore) m_labelScore->setText(std::to_string(GameScoreManager::iGetScore(s_eKeyCurrent)));
    if (m_labelTitle) m_labelTitle->setText(title);
    auto* order = LevelOrder::instance();
    const int day = order ? order->iLevelNumber(s_eKeyCurrent) : 1;
    const bool german = world().service<DeviceInfo>().isGerman();
    if (m_labelDay) m_labelDay->setText(fmt::format("{}{}:", german ? "Tag " : "Day ", day));
    updatePlayLabels(!order || order->bCanAccessLevel(s_eKeyCurrent), day);

    const std::string name(gameKeyName(s_eKeyCurrent));
    // The name serves as the mark of what is loaded: refreshing the same game updates the labels
    // but leaves the picture alone.
    if (name == m_strLoadedTexture) return;
    m_strLoadedTexture = name;
    logLine("Load Texture: " + name);
    if (!m_uiTexture) return;
    auto& resources = world().service<Resources>();
    Res<Picture> kept = m_uiTexture->texture();
    m_uiTexture->setTexture(resources.load<Picture>("games/" + name));
    // Must come before unloadUnused(), or this reference would still hold the old picture.
    kept = {};
    resources.unloadUnused();
}

void MenuGameScores::updatePlayLabels(bool _bOpen, int _iDay) {
    if (m_labelPlay) m_labelPlay->setText(_bOpen ? "Play" : fmt::format("From {} December", _iDay));
    if (m_labelPlayGerman) m_labelPlayGerman->setText(_bOpen ? "Spielen" : fmt::format("Ab {}. Dezember", _iDay));
}

void MenuGameScores::step(int _iDirection) {
    auto* order = LevelOrder::instance();
    if (!order || order->m_arLevels.empty()) return;
    const int days = static_cast<int>(order->m_arLevels.size());
    const int start = order->iLevelNumber(s_eKeyCurrent);
    int n = start;
    // Moves at least once, then on past closed days. With 24 days and only 1 to 3 open, a step of
    // -1 from day 1 gives 0, wraps to 24 and runs down to 3. Coming back to the start also ends
    // the loop, so a lone open day stays shown.
    do {
        n += _iDirection;
        if (n > days) n = 1;
        if (n < 1) n = days;
    } while (n != start && !order->bCanAccessLevel(n));
    s_eKeyCurrent = order->eKeyFromNumber(n);
    updateDisplay();
}

void MenuGameScores::nextGame() { step(1); }
void MenuGameScores::previousGame() { step(-1); }

void MenuGameScores::buttonLoadLevel() {
    auto* order = LevelOrder::instance();
    auto* screen = LoadingScreen::instance();
    if (!order || !screen) return;
    // The browser starts on day 4 whatever the date; its door's rule still holds.
    if (!order->bCanAccessLevel(s_eKeyCurrent)) {
        logLine(fmt::format("{} is not open yet", gameKeyName(s_eKeyCurrent)));
        return;
    }
    // Days count from 1 and getLevel() from 0: day 4 is index 3.
    screen->load(order->getLevel(order->iLevelNumber(s_eKeyCurrent) - 1));
}

} // namespace yb
