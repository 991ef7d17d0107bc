/*
 * Stores the pending best score, ranks a list of entries and shows them in the rows of a grid.
 * updateLeaderboardRanks() is the full pass: it brings the own score up to date, numbers the
 * entries by position, has the rows filled and then refreshes the score browser. The rows already
 * exist in the scene, so their number limits how many entries can appear. A picture that has not
 * arrived is left to a callback on its entry.
 */
#include "leaderboard/leaderboard_manager.h"

#include "engine/core.h"
#include "gamemode/game_score_manager.h"

#include <algorithm>

namespace yb {
namespace {

// Goes depth first in child order, so row 0 is the first one met in the grid, however deeply the
// rows are nested.
void collectRows(Transform& parent, std::vector<UILeaderBoardEntry*>& rows) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Transform& child = parent.child(i);
        for (auto* row : child.object().getComponents<UILeaderBoardEntry>())
            rows.push_back(row);
        collectRows(child, rows);
    }
}

} // namespace

void UILeaderBoardEntry::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_uiTexProfilePic", m_uiTexProfilePic);
    v.field("m_uiLabelName", m_uiLabelName);
    v.field("m_uiLabelScore", m_uiLabelScore);
    v.field("m_uiLabelRank", m_uiLabelRank);
    v.field("m_arGoSpecialRanks", m_arGoSpecialRanks);
}

void UILeaderBoardEntry::displayEntry(Facebook::LeaderboardEntry& _leaderboardEntry) {
    // The entry may keep the callback longer than this row lives, so the callback holds a Ref and
    // tests it instead of using a bare this.
    Ref<UILeaderBoardEntry> self(this);
    _leaderboardEntry.getPicture([self](const Res<Picture>& picture) {
        if (self) self->setPicture(picture);
    });
    if (m_uiLabelName) m_uiLabelName->setText(_leaderboardEntry.name);
    if (m_uiLabelScore) m_uiLabelScore->setText(std::to_string(_leaderboardEntry.score));
    displayRank(_leaderboardEntry.RankLoc);
}

void UILeaderBoardEntry::displayRank(int _iRank) {
    // With three badges, ranks 0 to 2 switch on a badge and hide the number, while rank 3 is
    // written as 4.
    if (_iRank >= 0 && _iRank < static_cast<int>(m_arGoSpecialRanks.size())) {
        if (m_uiLabelRank) m_uiLabelRank->object().setActive(false);
        if (auto& badge = m_arGoSpecialRanks[static_cast<std::size_t>(_iRank)]) badge->setActive(true);
        return;
    }
    if (m_uiLabelRank) m_uiLabelRank->setText(std::to_string(_iRank + 1));
}

void UILeaderBoardEntry::setPicture(const Res<Picture>& _tex2D) {
    if (m_uiTexProfilePic) m_uiTexProfilePic->setTexture(_tex2D);
}

void LeaderBoardManager::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_transGrid", m_transGrid);
    v.field("m_menuScores", m_menuScores);
    v.field("m_goFriends", m_goFriends);
    v.op("updateLeaderboardRanks", [this] { startRoutine(updateLeaderboardRanks()); });
    v.op("loadLeaderBoard", [this] { loadLeaderBoard(); });
}

void LeaderBoardManager::onCreate() {
    GameScoreManager::bApplyCachedScore();
}

Routine LeaderBoardManager::updateLeaderboardRanks() {
    auto me = std::find_if(m_liLeaderboardEntries.begin(), m_liLeaderboardEntries.end(),
                           [](const Facebook::LeaderboardEntry& e) { return e.id == "me"; });
    // Must come before the sum, which is built from stored scores and would otherwise lack the
    // pending one.
    GameScoreManager::bApplyCachedScore();
    const int complete = GameScoreManager::iCompleteScore();
    logLine(std::to_string(complete));
    // The entry is only ever raised; a higher score already in it stays.
    if (me != m_liLeaderboardEntries.end() && me->score < complete) me->score = complete;
    for (std::size_t i = 0; i < m_liLeaderboardEntries.size(); ++i) {
        m_liLeaderboardEntries[i].RankLoc = static_cast<int>(i);
        m_liLeaderboardEntries[i].getPicture([](const Res<Picture>&) {});
    }
    updateLeaderboardUI();
    if (m_menuScores) m_menuScores->updateDisplay();
    // This await makes the function a coroutine; without it the body would have to return a
    // Routine itself.
    co_await wait::frame();
}

void LeaderBoardManager::updateLeaderboardUI() {
    if (!m_transGrid) {
        logError("No Leaderboard Grid selected!");
        return;
    }
    std::vector<UILeaderBoardEntry*> rows;
    collectRows(*m_transGrid, rows);
    const std::size_t n = std::min(rows.size(), m_liLeaderboardEntries.size());
    for (std::size_t i = 0; i < n; ++i)
        rows[i]->displayEntry(m_liLeaderboardEntries[i]);
    for (std::size_t i = n; i < rows.size(); ++i) {
        // Hidden first, so the row leaves the screen even if destroy() takes effect later. Removed
        // rows are not made again for a longer list.
        rows[i]->object().setActive(false);
        world().destroy(rows[i]->object());
    }
    showFriends();
}

void LeaderBoardManager::showFriends() {
    // Numbered bars with nobody in them only puzzle the player.
    if (m_goFriends) m_goFriends->setActive(!m_liLeaderboardEntries.empty());
}

} // namespace yb
