#pragma once
// The root of a UI tree. Widgets below it live in the root's own orthographic space ("UI
// units"): origin at the screen centre, x right, y up, measured in the root's local frame, so
// the root object's own world placement does not matter. The reference resolution is scaled to
// the screen, in portrait and in landscape alike.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <string_view>

namespace yb {

enum class UiScaling {
    FitInside,      // the whole reference area stays visible: scale = min(w / refW, h / refH)
    ConstantHeight, // the reference height fills the screen height whatever the width
};
inline std::array<std::string_view, 2> enumNames(UiScaling) {
    return {"FitInside", "ConstantHeight"};
}

class UiRoot final : public Component {
    YB_COMPONENT(UiRoot)
public:
    glm::vec2 m_v2ReferenceResolution{1280, 720}; // UI units
    UiScaling m_eScaling = UiScaling::FitInside;

    void visit(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // Screen size in pixels, from the world's Input service.
    glm::vec2 screenSize() const;
    // Pixels per UI unit for the current screen.
    float pixelsPerUnit() const;
    // The part of UI space the screen shows, in UI units (centred on the origin).
    glm::vec2 visibleSize() const { return screenSize() / pixelsPerUnit(); }
    // UI space (root-local) to clip space, for a renderer that draws in UI units.
    glm::mat4 projection() const;

    // Conversions between UI space, world space and screen pixels (origin bottom left).
    glm::vec2 uiToScreen(glm::vec3 uiPoint) const;
    glm::vec3 screenToUi(glm::vec2 pixel) const;
    glm::vec2 worldToScreen(glm::vec3 worldPoint) const;
    // On the root's plane (UI z = 0).
    glm::vec3 screenToWorld(glm::vec2 pixel) const;
};

// The nearest UI root on this object or above it; null if none.
UiRoot* findUiRoot(const SceneObject& object);

} // namespace yb
