/*
 * Draws a widget's picture as one tinted quad over its local rectangle, with m_rectUV, an origin
 * plus a size, turned into two UV corners.
 */
#include "engine/ui/texture.h"

#include "engine/ui/builder.h"

namespace yb {

void UiTexture::visit(FieldVisitor& v) {
    Widget::visit(v);
    v.field("m_texture", m_texture);
    v.field("m_rectUV", m_rectUV);
}

void UiTexture::build(UiDrawBuilder& out) const {
    if (!m_texture) return; // a missing picture leaves the widget empty
    glm::vec2 uvMin{m_rectUV.x, m_rectUV.y};
    out.rect(m_texture, localMin(), localMax(), uvMin, uvMin + glm::vec2(m_rectUV.width, m_rectUV.height), m_colTint);
}

} // namespace yb
