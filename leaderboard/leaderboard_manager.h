#pragma once
// The leaderboard screen: the pending best score is stored the moment it is created (the only
// place where a new best reaches the save store); it can rank a list of entries and fill the
// rows of a list. Entries would come from the social network, which is inert, so the list stays
// empty.
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "gamemode/menu_game_scores.h"
#include "leaderboard/social.h"

#include <vector>

namespace yb {

// One row of the list.
class UILeaderBoardEntry : public Behaviour {
    YB_COMPONENT(UILeaderBoardEntry)
public:
    Ref<UiTexture> m_uiTexProfilePic;
    Ref<UiLabel> m_uiLabelName;
    Ref<UiLabel> m_uiLabelScore;
    Ref<UiLabel> m_uiLabelRank;
    std::vector<Ref<SceneObject>> m_arGoSpecialRanks; // badge i stands for rank i + 1

    void visit(FieldVisitor& v) override;
    void displayEntry(Facebook::LeaderboardEntry& _leaderboardEntry);
    // A badge for the first ranks, else the rank counted from 1 in the label.
    void displayRank(int _iRank);
    void setPicture(const Res<Picture>& _tex2D);
};

class LeaderBoardManager : public Behaviour {
    YB_COMPONENT(LeaderBoardManager)
public:
    std::vector<Facebook::LeaderboardEntry> m_liLeaderboardEntries; // in rank order
    Ref<Transform> m_transGrid;                                      // holds the rows
    Ref<MenuGameScores> m_menuScores;
    Ref<SceneObject> m_goFriends; // the friends' section: shown only while there are entries

    void visit(FieldVisitor& v) override;
    // Stores the pending best score.
    void onCreate() override;
    void onFirstFrame() override { showFriends(); }
    // Lifts the own entry ("me") to the complete score, numbers the ranks, fills the rows and
    // refreshes the score browser.
    Routine updateLeaderboardRanks();
    // Row i shows entry i; rows without an entry are removed.
    void updateLeaderboardUI();
    void showFriends();
    void loadLeaderBoard() {}
    void debugGetPermissions() {}
    void debugFriends() {}
};

} // namespace yb
