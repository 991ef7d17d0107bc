#include "engine/ui/panel.h"

#include "engine/core/transform.h"

#include <algorithm>

namespace yb {

void UiPanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("m_fAlpha", m_fAlpha);
    v.field("m_iDepth", m_iDepth);
    v.field("m_bClip", m_bClip);
    v.field("m_rectClip", m_rectClip);
    // Scene values outside the range are brought into it like any other write.
    setAlpha(m_fAlpha);
}

void UiPanel::setAlpha(float a) { m_fAlpha = std::clamp(a, 0.0f, 1.0f); }

glm::vec3 UiPanel::worldCenter() const {
    if (!m_bClip) return transform().position();
    glm::vec2 c{m_rectClip.x + m_rectClip.width * 0.5f, m_rectClip.y + m_rectClip.height * 0.5f};
    return transform().transformPoint(glm::vec3(c, 0.0f));
}

} // namespace yb
