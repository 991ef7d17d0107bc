#pragma once
// What the device's back key (Escape) means in a scene: quit, or go to a fixed scene.
#include "engine/core/component.h"

#include <string>

namespace yb {

// Quits the application when the back key goes down. Without a platform service (headless
// runs) the request is written to the log instead.
class BackButtonQuit : public Behaviour {
    YB_COMPONENT(BackButtonQuit)
public:
    void onFrame() override;
};

// Loads m_strSceneName through the loading screen when the back key goes down.
class BackButtonLoadScene : public Behaviour {
    YB_COMPONENT(BackButtonLoadScene)
public:
    std::string m_strSceneName;

    void visit(FieldVisitor& v) override;
    void onFrame() override;
};

// On a UI button: the back key or a click loads m_strScene through the loading screen, silently.
class UIButtonBackLoadScene : public Behaviour {
    YB_COMPONENT(UIButtonBackLoadScene)
public:
    std::string m_strScene;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
    void load() const;
};

} // namespace yb
