/*
 * Holds the little behaviour the social network types have: picture callbacks are answered or
 * queued, and the deserialisers return empty results.
 */
#include "leaderboard/social.h"

namespace yb::Facebook {

void LeaderboardEntry::getPicture(DelPictureLoaded _delLoaded) {
    // Calling an empty std::function throws, so one is dropped here and never queued.
    if (!_delLoaded) return;
    if (m_bPictureLoaded) _delLoaded(picture);
    else m_delPictureLoaded.push_back(std::move(_delLoaded));
}

FacebookManager& FacebookManager::Instance() {
    // Built on the first call and shared by all later ones.
    static FacebookManager manager;
    return manager;
}

Profile FacebookManager::DeserializeProfile(const std::string&) { return {}; }
std::vector<Profile> FacebookManager::DeserializeFriendProfiles(const std::string&) { return {}; }
std::vector<LeaderboardEntry> FacebookManager::DeserializeScores(const std::string&) { return {}; }
std::vector<std::string> FacebookManager::DeserializePermissions(const std::string&) { return {}; }

} // namespace yb::Facebook

namespace yb {

void FacebookInOut::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_goLoginButton", m_goLoginButton);
    v.field("m_goLogoutButton", m_goLogoutButton);
    v.field("bLoggedIn", bLoggedIn);
}

} // namespace yb
