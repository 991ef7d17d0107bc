/*
 * Turns the anchor's world position into a texture rectangle, taking the background as centred on
 * the world origin. Nothing here watches for changes, so updateUVs has to run again after the
 * anchor, the scales or the widget's size change.
 */
#include "menus/calendar_door_uvs.h"

#include "engine/core/log.h"

namespace yb {

void CalendarDoorUVs::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_transBackground", m_transBackground);
    v.field("m_transAnchor", m_transAnchor);
    v.field("m_texture", m_texture);
    v.field("m_v2BackgroundSize", m_v2BackgroundSize);
}

void CalendarDoorUVs::updateUVs() {
    if (!m_transAnchor) return;
    if (!m_transThis) m_transThis = &transform();
    // The editor default: the texture widget beside this behaviour.
    if (!m_texture) m_texture = object().getComponent<UiTexture>();
    if (!m_texture) {
        logError("CalendarDoorUVs on " + object().name() + ": no texture widget to cut the picture for");
        return;
    }
    glm::vec2 s = m_v2BackgroundSize;
    if (m_transBackground) s *= glm::vec2(m_transBackground->localScale());
    const glm::vec3 p = m_transAnchor->position();
    float u = (s.x + p.x) / (s.x + s.x);
    const float v = (s.y + p.y) / (s.y + s.y);
    // Both halves of the background map onto the whole picture width.
    if (u > 0.5f) u -= 0.5f;
    // Stretches the half to the full width: with s.x = 4 and p.x = 2, u is 0.75, drops to 0.25 and
    // ends at 0.5.
    u += u;
    const glm::vec2 size = m_texture->size();
    const glm::vec3 lossy = m_transThis->lossyScale();
    // Carries one more factor of 2 than the height, to match the doubling of u.
    const float width = (2.0f / s.x) / size.x * lossy.x * 2.0f;
    const float height = (2.0f / s.y) / size.y * lossy.y;
    m_texture->setUvRect({u, v, width, height});
}

} // namespace yb
