#pragma once
// The social-network layer. It is inert in this game: no login, no friends, no remote scores,
// no pictures. The types keep the shape the leaderboard screen is written against.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace yb::Facebook {

class LeaderboardEntry {
public:
    using DelPictureLoaded = std::function<void(const Res<yb::Picture>&)>;

    int RankLoc = 0;    // from 0
    std::string id;     // "me" marks the device's own player
    std::string name;
    int score = 0;
    Res<yb::Picture> picture;
    bool m_bPictureLoaded = false;
    std::vector<DelPictureLoaded> m_delPictureLoaded;

    const std::string& Id() const { return id; }
    void setId(std::string _id) { id = std::move(_id); }
    const std::string& Name() const { return name; }
    void setName(std::string _name) { name = std::move(_name); }
    int Score() const { return score; }
    void setScore(int _score) { score = _score; }
    const Res<yb::Picture>& Picture() const { return picture; }
    void setPicture(Res<yb::Picture> _picture) { picture = std::move(_picture); }

    // At once with the picture if it has arrived; otherwise the callback waits for it (nothing in
    // this game delivers pictures, so it waits for good).
    void getPicture(DelPictureLoaded _delLoaded);
};

class Profile {
public:
    std::string id, firstName, lastName;
    Res<yb::Picture> picture;

    const std::string& Id() const { return id; }
    const std::string& FirstName() const { return firstName; }
    const std::string& LastName() const { return lastName; }
    const Res<yb::Picture>& Picture() const { return picture; }
};

class FacebookManager {
public:
    static FacebookManager& Instance();

    bool mInitCalled = false;
    std::shared_ptr<Profile> mProfile;
    std::shared_ptr<std::vector<Profile>> mFriends;
    std::shared_ptr<std::vector<LeaderboardEntry>> mLeaderboard;
    std::map<std::string, Res<yb::Picture>> mPictureCache;

    bool InitCalled() const { return mInitCalled; }
    const Profile* GetProfile() const { return mProfile.get(); }
    const std::vector<Profile>* Friends() const { return mFriends.get(); }
    const std::vector<LeaderboardEntry>* Leaderboard() const { return mLeaderboard.get(); }

    // Each ignores its text: an empty profile, and empty lists.
    static Profile DeserializeProfile(const std::string& json);
    static std::vector<Profile> DeserializeFriendProfiles(const std::string& json);
    static std::vector<LeaderboardEntry> DeserializeScores(const std::string& json);
    static std::vector<std::string> DeserializePermissions(const std::string& json);
};

} // namespace yb::Facebook

namespace yb {

// The login button hides itself in every frame it is active; clicks do nothing.
class UIButtonFBLogin : public Behaviour {
    YB_COMPONENT(UIButtonFBLogin)
public:
    void onFrame() override { object().setActive(false); }
};

// Would start the social network; does nothing.
class FBInit : public Behaviour {
    YB_COMPONENT(FBInit)
};

// Would switch the login and logout buttons; does nothing.
class FacebookInOut : public Behaviour {
    YB_COMPONENT(FacebookInOut)
public:
    Ref<SceneObject> m_goLoginButton;
    Ref<SceneObject> m_goLogoutButton;
    bool bLoggedIn = false;

    void visit(FieldVisitor& v) override;
};

} // namespace yb
