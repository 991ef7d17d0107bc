#pragma once
// Widgets: rectangles in UI space with a depth, a pivot, an optional anchor to the parent
// widget (or to the screen) and a colour. Concrete widgets (label, sprite, texture) emit their
// geometry into the draw list through UiDrawBuilder.
#include "engine/core/component.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <optional>
#include <string_view>

namespace yb {

class UiDrawBuilder;

// Where an anchored widget sits on its parent's rectangle (the parent widget, else the screen).
enum class UiAnchor { None, BottomLeft, Bottom, BottomRight, Left, Center, Right, TopLeft, Top, TopRight };
inline std::array<std::string_view, 10> enumNames(UiAnchor) {
    return {"None",   "BottomLeft", "Bottom",  "BottomRight", "Left",
            "Center", "Right",      "TopLeft", "Top",         "TopRight"};
}
// The anchor's point as a fraction of the parent rectangle (0, 0) bottom left .. (1, 1) top right.
glm::vec2 anchorFraction(UiAnchor anchor);

// x, y, width, height; used for texture rectangles (uv units) and clip areas.
struct UiRect {
    float x = 0, y = 0, width = 1, height = 1;
    void visit(FieldVisitor& v);
    bool operator==(const UiRect&) const = default;
};

class Widget : public Component {
public:
    static constexpr const char* kTypeName = "Widget"; // how handle fields name this base
    int m_iDepth = 0;                // higher draws later (on top) within the same panel depth
    glm::vec2 m_v2Size{100, 100};    // local width and height, UI units
    glm::vec2 m_v2Pivot{0.5f, 0.5f}; // the rectangle point at the transform origin, 0..1
    Color m_colTint;                 // alpha is the widget's own alpha
    UiAnchor m_eAnchor = UiAnchor::None;
    glm::vec3 m_v3AnchorOffset{0.0f}; // parent-local offset from the anchor point
    bool m_bBlockPresses = false;     // catches presses though nothing on it handles them (modal backs)

    void visit(FieldVisitor& v) override;

    float alpha() const { return m_colTint.a; }
    void setAlpha(float a) { m_colTint.a = a; }
    const Color& color() const { return m_colTint; }
    void setColor(const Color& c) { m_colTint = c; }
    glm::vec2 size() const { return m_v2Size; }
    void setSize(glm::vec2 s) { m_v2Size = s; }
    float width() const { return m_v2Size.x; }
    float height() const { return m_v2Size.y; }

    // The rectangle in local units: bottom-left and top-right corners around the pivot.
    glm::vec2 localMin() const { return -m_v2Pivot * m_v2Size; }
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - m_v2Pivot) * m_v2Size; }
    // A point of the rectangle given as a fraction (0..1) of it, in world space.
    glm::vec3 worldPoint(glm::vec2 fraction) const;
    // The rectangle's centre in screen pixels (where a scripted click presses); nullopt when
    // the widget is under no UI root.
    std::optional<glm::vec2> screenCenter() const;

    // Brings derived layout up to date before hit tests and drawing: the base places an
    // anchored widget on its parent rectangle; labels may also resize to their text.
    virtual void updateLayout();

    // Emits this widget's quads or text. Geometry is in local units; the builder maps it.
    virtual void build(UiDrawBuilder& out) const = 0;
};

} // namespace yb
