/*
 * Three behaviours poll the back key in onFrame: one quits the application, the other two pass a
 * stored scene name to the loading screen. Those two share one helper, which does nothing when no
 * loading screen exists. In UIButtonBackLoadScene the key, a click and the "load" operation all
 * end in the same load().
 */
#include "shell/back_buttons.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "shell/loading_screen.h"

namespace yb {
namespace {

bool backKeyDown(World& world) {
    return world.service<Input>().backPressed();
}

void loadThroughLoadingScreen(const std::string& scene) {
    if (auto* screen = LoadingScreen::instance()) screen->load(scene);
}

} // namespace

void BackButtonQuit::onFrame() {
    if (!backKeyDown(world())) return;
    // Said in the log too, so a headless run shows why it ended.
    logLine("Quit requested");
    if (auto* platform = world().findService<Platform>()) platform->quit();
}

void BackButtonLoadScene::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_strSceneName", m_strSceneName);
}

void BackButtonLoadScene::onFrame() {
    if (backKeyDown(world())) loadThroughLoadingScreen(m_strSceneName);
}

void UIButtonBackLoadScene::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_strScene", m_strScene);
    v.op("load", [this] { load(); });
}

void UIButtonBackLoadScene::onCreate() {
    // The button is looked up once, at creation; without one on this object, the key and the
    // operation still work.
    if (auto* button = object().getComponent<UiButton>()) button->onClicked.push_back([this] { load(); });
}

void UIButtonBackLoadScene::onFrame() {
    if (backKeyDown(world())) load();
}

void UIButtonBackLoadScene::load() const {
    loadThroughLoadingScreen(m_strScene);
}

} // namespace yb
