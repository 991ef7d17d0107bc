/*
 * Places widgets by their anchors and converts points of their rectangles to world and screen
 * space. updateLayout finds the anchor point on the nearest ancestor widget, or else on the UI
 * root's visible area, and writes the result to the transform. It reads the ancestor's current
 * transform and size, so an ancestor has to be laid out before the widgets below it.
 */
#include "engine/ui/widget.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/root.h"

namespace yb {

glm::vec2 anchorFraction(UiAnchor anchor) {
    switch (anchor) {
    case UiAnchor::BottomLeft: return {0, 0};
    case UiAnchor::Bottom: return {0.5f, 0};
    case UiAnchor::BottomRight: return {1, 0};
    case UiAnchor::Left: return {0, 0.5f};
    case UiAnchor::Right: return {1, 0.5f};
    case UiAnchor::TopLeft: return {0, 1};
    case UiAnchor::Top: return {0.5f, 1};
    case UiAnchor::TopRight: return {1, 1};
    case UiAnchor::None:
    case UiAnchor::Center: break;
    }
    return {0.5f, 0.5f};
}

void UiRect::visit(FieldVisitor& v) {
    v.field("x", x);
    v.field("y", y);
    v.field("width", width);
    v.field("height", height);
}

void Widget::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("m_iDepth", m_iDepth);
    v.field("m_v2Size", m_v2Size);
    v.field("m_v2Pivot", m_v2Pivot);
    v.field("m_colTint", m_colTint);
    v.field("m_eAnchor", m_eAnchor);
    v.field("m_v3AnchorOffset", m_v3AnchorOffset);
    v.field("m_bBlockPresses", m_bBlockPresses);
}

glm::vec3 Widget::worldPoint(glm::vec2 fraction) const {
    glm::vec2 local = localMin() + fraction * m_v2Size;
    return transform().transformPoint(glm::vec3(local, 0.0f));
}

std::optional<glm::vec2> Widget::screenCenter() const {
    const UiRoot* root = findUiRoot(object());
    if (!root) return std::nullopt;
    return root->worldToScreen(worldPoint({0.5f, 0.5f}));
}

namespace {

const Widget* parentWidget(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (auto* w = o->getComponent<Widget>()) return w;
    return nullptr;
}

} // namespace

void Widget::updateLayout() {
    if (m_eAnchor == UiAnchor::None) return;
    glm::vec2 fraction = anchorFraction(m_eAnchor);
    glm::vec3 anchorWorld;
    if (const Widget* parent = parentWidget(object())) {
        anchorWorld = parent->worldPoint(fraction);
    } else if (const UiRoot* root = findUiRoot(object())) {
        // Measured from the middle of the visible area: TopRight on 1280 x 720 gives (0.5, 0.5) *
        // size = (640, 360).
        glm::vec2 ui = (fraction - glm::vec2(0.5f)) * root->visibleSize();
        anchorWorld = root->transform().transformPoint(glm::vec3(ui, 0.0f));
    } else {
        return;
    }
    // The direct parent may be a plain object somewhere below the widget that gave the anchor, so
    // the point goes through world space.
    Transform* parent = transform().parent();
    glm::vec3 local = parent ? parent->inverseTransformPoint(anchorWorld) : anchorWorld;
    // Drops the depth left by the conversion, so m_v3AnchorOffset.z alone sets the local z.
    local.z = 0;
    transform().setLocalPosition(local + m_v3AnchorOffset);
}

} // namespace yb
