#include "script_player.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/root.h"
#include "engine/ui/widget.h"

#include <glm/common.hpp>

#include <optional>
#include <utility>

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

// --- Where a tap lands ----------------------------------------------------------------------------

// A screen pixel for a tap, or what keeps the object from being tapped. Problems are fixed
// text (the off-screen pixel is added when the line is logged): a tap costs no allocation.
struct TapPoint {
    glm::vec2 pixel{0.0f};
    std::string_view problem; // empty when the pixel is good
    bool offScreen = false;
};

bool inside(glm::vec2 pixel, glm::vec2 origin, glm::vec2 size) {
    return pixel.x >= origin.x && pixel.y >= origin.y && pixel.x < origin.x + size.x &&
           pixel.y < origin.y + size.y;
}

TapPoint onScreen(glm::vec2 pixel, glm::vec2 origin, glm::vec2 size) {
    if (inside(pixel, origin, size)) return {pixel, {}};
    return {pixel, "is off the screen", true};
}

// The middle of what a finger would aim at: the object's colliders, else its origin.
glm::vec3 aimPoint(const SceneObject& object) {
    std::optional<Bounds> box;
    object.forEachComponent<Collider>([&](const Collider& c) {
        if (!c.enabled()) return;
        const Bounds b = c.bounds();
        box = box ? Bounds::fromMinMax(glm::min(box->min(), b.min()), glm::max(box->max(), b.max())) : b;
    });
    return box ? box->center : object.transform().position();
}

// Under a UI root: the middle of the object's widget (else its origin) in that root's screen space.
TapPoint uiTapPoint(const UiRoot& root, const SceneObject& object) {
    const Widget* widget = nullptr;
    object.forEachComponent<Widget>([&](const Widget& w) {
        if (!widget && w.enabled()) widget = &w;
    });
    const glm::vec3 at = widget ? widget->worldPoint({0.5f, 0.5f}) : object.transform().position();
    return onScreen(root.worldToScreen(at), glm::vec2(0.0f), root.screenSize());
}

TapPoint sceneTapPoint(World& world, const SceneObject& object) {
    const Camera* camera = Camera::mainCamera(world);
    if (!camera) return {glm::vec2(0.0f), "is not seen: the scene has no main camera"};
    const CameraView view = camera->currentView();
    const glm::vec3 screen = view.worldToScreen(aimPoint(object));
    // Nearer than the near plane is as unseen, and as unhittable by a ray from it, as behind.
    if (screen.z < view.nearClip) return {glm::vec2(screen), "is behind the main camera"};
    return onScreen(glm::vec2(screen), glm::vec2(view.pixelRect),
                    glm::vec2(view.pixelRect.z, view.pixelRect.w));
}

TapPoint tapPoint(World& world, const SceneObject& object) {
    if (const UiRoot* root = findUiRoot(object)) return uiTapPoint(*root, object);
    return sceneTapPoint(world, object);
}

} // namespace

SceneObject* findActiveByNameOrPath(World& world, std::string_view nameOrPath) {
    if (auto* byPath = world.find(nameOrPath); byPath && byPath->activeInHierarchy()) return byPath;
    for (auto& root : world.roots())
        if (auto* hit = findActiveByName(*root, nameOrPath)) return hit;
    return nullptr;
}

void ScriptPlayer::deliver(std::span<const ScriptEvent> events) {
    // A tap or swipe comes up in the frame after its press, before that frame's own events.
    if (m_tapLift) m_world.service<Input>().onPointerUp(*std::exchange(m_tapLift, std::nullopt));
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
        logErrorf("click: no active object \"{}\"", e.target);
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

// A tap is a finger on the screen where the object shows: the UI, the colliders and the game see
// an ordinary press there, and whatever is on top gets it.
void ScriptPlayer::apply(const script::Tap& e) {
    pressOn("tap", e.target, glm::vec2(0.0f));
}

void ScriptPlayer::apply(const script::Swipe& e) {
    pressOn("swipe", e.target, e.by);
}

void ScriptPlayer::pressOn(std::string_view _verb, const std::string& _target, glm::vec2 _by) {
    const SceneObject* target = findActiveByNameOrPath(m_world, _target);
    if (!target) {
        logErrorf("{}: no active object \"{}\"", _verb, _target);
        return;
    }
    auto& input = m_world.service<Input>();
    // A second press in the frame of a release would read as a press and a release at once.
    if (input.pointerHeld() || input.pointerReleased()) {
        logErrorf("{}: \"{}\" not {}: the pointer is down or came up in this frame", _verb, _target,
                  _verb == "tap" ? "tapped" : "swiped");
        return;
    }
    const TapPoint point = tapPoint(m_world, *target);
    if (point.offScreen) {
        logErrorf("{}: \"{}\" {}, at pixel ({:.1f}, {:.1f})", _verb, _target, point.problem, point.pixel.x,
                  point.pixel.y);
        return;
    }
    if (!point.problem.empty()) {
        logErrorf("{}: \"{}\" {}", _verb, _target, point.problem);
        return;
    }
    input.onPointerDown(point.pixel);
    const glm::vec2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
    m_tapLift = point.pixel + _by * screen;
}

void ScriptPlayer::apply(const script::Call& e) {
    Component* component = nullptr;
    if (e.object) {
        if (auto* target = findActiveByNameOrPath(m_world, *e.object))
            component = target->componentByTypeName(e.component);
        else {
            logErrorf("call: no active object \"{}\"", *e.object);
            return;
        }
    } else {
        component = firstActiveComponent(m_world, e.component);
    }
    if (!component) {
        if (e.object) logErrorf("call: no {} on \"{}\"", e.component, *e.object);
        else logErrorf("call: no {} on *", e.component);
        return;
    }
    if (!invokeOperation(*component, e.operation))
        logErrorf("call: {} has no operation {}", e.component, e.operation);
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
        logLinef("{} = {}", entry.key, entry.text);
}

void ScriptPlayer::apply(const script::Quit&) {
    m_quit = true;
}

} // namespace yb
