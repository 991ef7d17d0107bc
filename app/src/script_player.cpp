#include "script_player.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/store/store.h"

#include <fmt/format.h>

namespace yb {
namespace {

SceneObject* findActiveByName(SceneObject& object, std::string_view name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) return &object;
    for (auto& child : object.children())
        if (auto* hit = findActiveByName(*child, name)) return hit;
    return nullptr;
}

Component* firstActiveComponent(World& world, std::string_view typeName) {
    std::function<Component*(SceneObject&)> search = [&](SceneObject& o) -> Component* {
        if (!o.activeInHierarchy()) return nullptr;
        if (auto* c = o.componentByTypeName(typeName)) return c;
        for (auto& child : o.children())
            if (auto* c = search(*child)) return c;
        return nullptr;
    };
    for (auto& root : world.roots())
        if (auto* c = search(*root)) return c;
    return nullptr;
}

} // namespace

SceneObject* findActiveByNameOrPath(World& world, std::string_view nameOrPath) {
    if (auto* byPath = world.find(nameOrPath); byPath && byPath->activeInHierarchy()) return byPath;
    for (auto& root : world.roots())
        if (auto* hit = findActiveByName(*root, nameOrPath)) return hit;
    return nullptr;
}

void ScriptPlayer::deliver(std::span<const ScriptEvent> events) {
    for (const auto& event : events)
        std::visit([this](const auto& action) { apply(action); }, event.action);
}

void ScriptPlayer::apply(const script::Press& e) {
    m_world.service<Input>().onPointerDown(e.position);
}
void ScriptPlayer::apply(const script::Move& e) {
    m_world.service<Input>().onPointerMove(e.position);
}

void ScriptPlayer::apply(const script::Release&) {
    auto& input = m_world.service<Input>();
    input.onPointerUp(input.pointerPosition());
}

void ScriptPlayer::apply(const script::TouchEvent& e) {
    auto& input = m_world.service<Input>();
    switch (e.action) {
    case script::TouchAction::Down:
        input.onTouchDown(e.id, e.position);
        break;
    case script::TouchAction::Move:
        input.onTouchMove(e.id, e.position);
        break;
    case script::TouchAction::Up:
        input.onTouchUp(e.id, e.position);
        break;
    }
}

void ScriptPlayer::apply(const script::KeyPress& e) {
    auto& input = m_world.service<Input>();
    // A tap goes down and up within one frame; the input model keeps both edges for the frame.
    if (e.action != script::KeyAction::Up) input.onKeyDown(e.key);
    if (e.action != script::KeyAction::Down) input.onKeyUp(e.key);
}

void ScriptPlayer::apply(const script::Tilt& e) {
    m_world.service<Input>().setAcceleration(e.acceleration);
}

// A click presses and releases on the object itself, whatever covers it on screen: that is what
// a scripted test means by "click this".
void ScriptPlayer::apply(const script::Click& e) {
    SceneObject* target = findActiveByNameOrPath(m_world, e.target);
    if (!target) {
        logError(fmt::format("click: no active object \"{}\"", e.target));
        return;
    }
    // Handles, not pointers: a press may destroy the object or its behaviours on the spot.
    std::vector<Ref<Behaviour>> behaviours;
    for (auto* b : target->getComponents<Behaviour>())
        behaviours.emplace_back(b);
    for (auto& b : behaviours)
        if (b && b->isActiveAndEnabled()) b->onPressed();
    for (auto& b : behaviours)
        if (b && b->isActiveAndEnabled()) b->onReleased();
}

void ScriptPlayer::apply(const script::Call& e) {
    Component* component = nullptr;
    std::string where = e.object ? fmt::format("\"{}\"", *e.object) : std::string("*");
    if (e.object) {
        if (auto* target = findActiveByNameOrPath(m_world, *e.object))
            component = target->componentByTypeName(e.component);
        else {
            logError(fmt::format("call: no active object {}", where));
            return;
        }
    } else {
        component = firstActiveComponent(m_world, e.component);
    }
    if (!component) {
        logError(fmt::format("call: no {} on {}", e.component, where));
        return;
    }
    if (!invokeOperation(*component, e.operation))
        logError(fmt::format("call: {} has no operation {}", e.component, e.operation));
}

void ScriptPlayer::apply(const script::AdReady& e) {
    if (m_game.adReady)
        m_game.adReady(m_world, e);
    else
        logError("ad: the game has no scripted advertising service");
}

void ScriptPlayer::apply(const script::AdResult& e) {
    if (m_game.adResult)
        m_game.adResult(m_world, e);
    else
        logError("ad: the game has no scripted advertising service");
}

void ScriptPlayer::apply(const script::Prefs&) {
    for (const auto& entry : m_world.service<Store>().entries())
        logLine(fmt::format("{} = {}", entry.key, entry.text));
}

void ScriptPlayer::apply(const script::Quit&) {
    m_quit = true;
}

} // namespace yb
