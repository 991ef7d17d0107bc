/*
 * Maps between screen pixels, UI units and world space for one UI tree. UI space has its origin at
 * the screen centre, and pixelsPerUnit() links it to pixels; the world conversions add the root's
 * own transform. Enabling and disabling the root adds it to and removes it from the UI system.
 */
#include "engine/ui/root.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace yb {

void UiRoot::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("m_v2ReferenceResolution", m_v2ReferenceResolution);
    v.field("m_eScaling", m_eScaling);
}

void UiRoot::onEnable() { world().service<UiSystem>().attach(*this); }
void UiRoot::onDisable() { world().service<UiSystem>().detach(*this); }

glm::vec2 UiRoot::screenSize() const {
    const Input& in = world().service<Input>();
    return {float(in.screenWidth()), float(in.screenHeight())};
}

float UiRoot::pixelsPerUnit() const {
    glm::vec2 screen = screenSize();
    // A broken reference size falls back to one pixel per unit rather than dividing by zero.
    glm::vec2 ref = m_v2ReferenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // Only the height counts here, so a narrow screen may show less than the reference width.
    if (m_eScaling == UiScaling::ConstantHeight) return screen.y / ref.y;
    // The smaller ratio keeps the whole reference area on screen: a 1000 by 2000 screen with a 500
    // by 500 reference gives min(2, 4) = 2, where constant height would give 4.
    return std::min(screen.x / ref.x, screen.y / ref.y);
}

glm::mat4 UiRoot::projection() const {
    glm::vec2 half = visibleSize() * 0.5f;
    return glm::ortho(-half.x, half.x, -half.y, half.y, -1000.0f, 1000.0f);
}

glm::vec2 UiRoot::uiToScreen(glm::vec3 uiPoint) const {
    return screenSize() * 0.5f + glm::vec2(uiPoint) * pixelsPerUnit();
}

// Reverses uiToScreen() for points at z 0; depth cannot be recovered from a pixel.
glm::vec3 UiRoot::screenToUi(glm::vec2 pixel) const {
    return glm::vec3((pixel - screenSize() * 0.5f) / pixelsPerUnit(), 0.0f);
}

glm::vec2 UiRoot::worldToScreen(glm::vec3 worldPoint) const {
    return uiToScreen(transform().inverseTransformPoint(worldPoint));
}

glm::vec3 UiRoot::screenToWorld(glm::vec2 pixel) const {
    return transform().transformPoint(screenToUi(pixel));
}

// The search starts at the object itself, and the nearest root wins.
UiRoot* findUiRoot(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* r = o->getComponent<UiRoot>()) return r;
    return nullptr;
}

} // namespace yb
