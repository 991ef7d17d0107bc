#pragma once
// Every scene change goes through here: an overlay fades in, the next scene loads behind it,
// unused resources are released, the overlay fades out. The scene that was left is remembered
// as the "back" target.
#include "engine/ui/panel.h"
#include "toolkit/resourceable_singleton.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace yb {

class LoadingScreen : public ResourceableSingleton<LoadingScreen> {
    YB_COMPONENT(LoadingScreen)
public:
    static constexpr bool kNeedsLiveObject = true;
    enum class LoadingState {
        FadingIn = 0,
        FadingOut = 1,
        Loading = 2,
        LoadingInstant = 3,
        LoadingFinished = 4,
        Finished = 5
    };
    using Action = std::function<void()>;

    // Per class, so it survives scene changes with the loading screen; Finished at start.
    static LoadingState s_eLoadingState;

    Ref<SceneObject> m_goUIRoot; // the overlay; active only during a load or a fade
    Ref<UiPanel> m_uiPanel;      // its alpha is what fades
    float m_fFadeSpeed = 1.0f;
    float m_fSpeedMultiplier = 0.05f; // alpha per frame = m_fFadeSpeed * m_fSpeedMultiplier
    std::shared_ptr<SceneLoad> m_asyncOperation;
    bool m_sequenceLoader = false; // the load sequence runs
    std::string m_strLoadScene;
    Action m_actionOnLoadFinished;
    std::optional<std::string> m_strSceneBack;

    void visit(FieldVisitor& v) override;
    void onFrame() override;

    // A faded load; restarts from the fade-in whatever is under way. The callback may be empty.
    void load(const std::string& _strScene, Action _actionOnLoadFinished = {});
    // At once, without fade-in or a change of the back target.
    void loadInstant(const std::string& _strScene);
    void back(Action _actionOnLoadFinished = {});
    void fadeOut() { s_eLoadingState = LoadingState::FadingOut; }
    virtual float fadeAlphaIn(float _fAlpha);
    virtual float fadeAlphaOut(float _fAlpha);
    void finishLoading();
    // The load sequence, not started.
    Routine asyncLoad();

private:
    float step() const { return m_fFadeSpeed * m_fSpeedMultiplier; }
    float panelAlpha() const { return m_uiPanel ? m_uiPanel->alpha() : 1.0f; }
    void setPanelAlpha(float a) const {
        if (m_uiPanel) m_uiPanel->setAlpha(a);
    }
    void stopLoader();
    void loadingStep();
};

inline const auto& enumNames(LoadingScreen::LoadingState) {
    static constexpr std::array<std::string_view, 6> names = {
        "FadingIn", "FadingOut", "Loading", "LoadingInstant", "LoadingFinished", "Finished"};
    return names;
}

// In the first scene: asks the loading screen for the start menu before its first frame.
class LoadNext : public Behaviour {
    YB_COMPONENT(LoadNext)
public:
    void onFirstFrame() override;
};

// Loads its scene when pressed and released on its collider.
class LoadSceneUP : public Behaviour {
    YB_COMPONENT(LoadSceneUP)
public:
    std::string Scene;

    void visit(FieldVisitor& v) override;
    void onPressed() override { m_bPressed = true; }
    void onReleased() override;

private:
    bool m_bPressed = false;
};

} // namespace yb
