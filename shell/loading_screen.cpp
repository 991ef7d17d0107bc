/*
 * Runs a scene change as a state machine that onFrame advances: FadingIn, Loading,
 * LoadingFinished, FadingOut, Finished. load() stores the scene name and callback and sets the
 * first state; the fade functions and loadingStep move it on from there. The state is static,
 * while the name, the callback and the pending operation belong to the instance. LoadNext and
 * LoadSceneUP only hand a scene name to load().
 */
#include "shell/loading_screen.h"

#include "engine/data/resources.h"

namespace yb {

LoadingScreen::LoadingState LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;

void LoadingScreen::visit(FieldVisitor& v) {
    ResourceableSingleton::visit(v);
    v.field("m_goUIRoot", m_goUIRoot);
    v.field("m_uiPanel", m_uiPanel);
    v.field("m_fFadeSpeed", m_fFadeSpeed);
    v.field("m_fSpeedMultiplier", m_fSpeedMultiplier);
}

void LoadingScreen::onFrame() {
    switch (s_eLoadingState) {
    case LoadingState::FadingIn:
        setPanelAlpha(fadeAlphaIn(panelAlpha()));
        break;
    case LoadingState::Loading:
        loadingStep();
        break;
    case LoadingState::LoadingFinished:
        s_eLoadingState = LoadingState::FadingOut;
        break;
    case LoadingState::FadingOut:
        setPanelAlpha(fadeAlphaOut(panelAlpha()));
        break;
    case LoadingState::LoadingInstant:
    case LoadingState::Finished:
        break;
    }
}

void LoadingScreen::loadingStep() {
    // This step runs every frame while loading, so the flag keeps the routine from being started
    // twice. finishLoading and stopLoader clear it for the next load.
    if (!m_sequenceLoader) {
        m_sequenceLoader = true;
        startRoutine(asyncLoad());
    }
    if (!m_asyncOperation || !m_asyncOperation->isDone()) return;
    setPanelAlpha(1.0f);
    finishLoading();
    // Moving the callback out first makes it run once per load. It runs while the overlay is still
    // opaque, before the fade-out begins.
    if (auto action = std::exchange(m_actionOnLoadFinished, {})) action();
    s_eLoadingState = LoadingState::LoadingFinished;
}

void LoadingScreen::stopLoader() {
    stopAllRoutines();
    m_sequenceLoader = false;
}

void LoadingScreen::load(const std::string& _strScene, Action _actionOnLoadFinished) {
    // A routine left running from an earlier load would overwrite m_strLoadScene in its last step.
    stopLoader();
    if (m_goUIRoot) m_goUIRoot->setActive(true);
    m_strLoadScene = _strScene;
    m_actionOnLoadFinished = std::move(_actionOnLoadFinished);
    s_eLoadingState = LoadingState::FadingIn;
    // Reloading the current scene keeps the older back target: after going from A to B, loading B
    // again still leaves A.
    if (world().sceneName() != _strScene) m_strSceneBack = world().sceneName();
}

void LoadingScreen::loadInstant(const std::string& _strScene) {
    stopLoader();
    m_strLoadScene = _strScene;
    s_eLoadingState = LoadingState::LoadingInstant;
    world().loadScene(m_strLoadScene);
    finishLoading();
    // This call may interrupt a faded load, so the fade-out clears an overlay that is still on
    // screen.
    s_eLoadingState = LoadingState::FadingOut;
}

void LoadingScreen::back(Action _actionOnLoadFinished) {
    load(m_strSceneBack.value_or(std::string()), std::move(_actionOnLoadFinished));
}

float LoadingScreen::fadeAlphaIn(float _fAlpha) {
    // The fade counts frames, not seconds: the default step of 0.05 takes about 20 frames from 0
    // to 1. The last step may overshoot; the following call returns exactly 1 and starts the load.
    if (_fAlpha < 1.0f) return _fAlpha + step();
    s_eLoadingState = LoadingState::Loading;
    return 1.0f;
}

float LoadingScreen::fadeAlphaOut(float _fAlpha) {
    if (_fAlpha > 0.0f) return _fAlpha - step();
    if (m_goUIRoot) m_goUIRoot->setActive(false);
    s_eLoadingState = LoadingState::Finished;
    return 0.0f;
}

// There is no garbage collector to run; releasing what nothing holds frees the last scene's
// pictures and sounds.
void LoadingScreen::finishLoading() {
    world().service<Resources>().unloadUnused();
    m_sequenceLoader = false;
}

Routine LoadingScreen::asyncLoad() {
    // loadingStep polls this member, while the wait below holds its own copy of the pointer.
    m_asyncOperation = world().loadSceneAsync(m_strLoadScene);
    // A named awaiter: g++ 12 destroys a temporary with a capture inside co_await twice.
    auto loaded = wait::until([operation = m_asyncOperation] { return operation->isDone(); });
    co_await loaded;
    m_strLoadScene = world().sceneName();
}

void LoadNext::onFirstFrame() {
    if (auto* screen = LoadingScreen::instance()) screen->load("menu_start");
}

void LoadSceneUP::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("Scene", Scene);
}

void LoadSceneUP::onReleased() {
    // The exchange uses up the press, so a release without a press before it loads nothing.
    if (!std::exchange(m_bPressed, false)) return;
    if (auto* screen = LoadingScreen::instance()) screen->load(Scene);
}

} // namespace yb
