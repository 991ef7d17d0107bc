#pragma once
// Panels group the widgets below them: their alpha multiplies every widget's alpha (nested
// panels multiply too), their depth orders whole groups, and they can clip to a rectangle.
#include "engine/core/component.h"
#include "engine/ui/widget.h"

namespace yb {

class UiPanel final : public Component {
    YB_COMPONENT(UiPanel)
public:
    int m_iDepth = 0;                      // groups draw in panel depth order, then by widget depth
    bool m_bClip = false;                  // clip the widgets below to m_rectClip
    UiRect m_rectClip{-50, -50, 100, 100}; // local units: x, y of the bottom-left corner, size

    void visit(FieldVisitor& v) override;

    // Kept within 0..1.
    float alpha() const { return m_fAlpha; }
    void setAlpha(float a);

    // The clip rectangle's centre in world space (the panel's origin when not clipping).
    glm::vec3 worldCenter() const;

private:
    float m_fAlpha = 1;
};

} // namespace yb
