/*
 * Draws a picture as a plain, nine-part or partly filled rectangle. updateLayout() may first
 * enlarge the sprite to cover the visible area, and build() then picks the drawing path by type.
 * Each path hands the builder corners in local units with matching picture coordinates from 0 to
 * 1, so cropping the shape crops the picture rather than squeezing it.
 */
#include "engine/ui/sprite.h"

#include "engine/ui/builder.h"
#include "engine/ui/root.h"

#include <algorithm>
#include <cmath>

namespace yb {

void UiBorder::visit(FieldVisitor& v) {
    v.field("left", left);
    v.field("right", right);
    v.field("top", top);
    v.field("bottom", bottom);
}

void UiSprite::visit(FieldVisitor& v) {
    Widget::visit(v);
    v.field("m_picture", m_picture);
    v.field("m_eType", m_eType);
    v.field("m_border", m_border);
    v.field("m_fBorderScale", m_fBorderScale);
    v.field("m_eFillDirection", m_eFillDirection);
    v.field("m_fFillAmount", m_fFillAmount);
    v.field("m_bInvertFill", m_bInvertFill);
    v.field("m_eCover", m_eCover);
    setFillAmount(m_fFillAmount); // scene values outside the range are brought into it
}

void UiSprite::updateLayout() {
    Widget::updateLayout();
    const UiRoot* root = m_eCover != UiCover::None ? findUiRoot(object()) : nullptr;
    if (!root) return;
    // The size is remembered the first time because the code below overwrites it; growing from the
    // enlarged size would keep the sprite from shrinking back when the visible area does.
    if (m_designSize == glm::vec2(0.0f)) m_designSize = m_v2Size;
    if (m_designSize.x <= 0 || m_designSize.y <= 0) return;
    const glm::vec2 visible = root->visibleSize();
    if (m_eCover == UiCover::Width) {
        // Widens without touching the height, and does not go below the design width.
        m_v2Size = {std::max(m_designSize.x, visible.x), m_designSize.y};
        return;
    }
    // The largest ratio covers both axes and keeps the proportions: a 1000 by 500 design in a
    // visible 1200 by 800 grows by 1.6 to 1600 by 800.
    const float grow = std::max({1.0f, visible.x / m_designSize.x, visible.y / m_designSize.y});
    m_v2Size = m_designSize * grow;
}

void UiSprite::setFillAmount(float f) { m_fFillAmount = std::clamp(f, 0.0f, 1.0f); }

void UiSprite::build(UiDrawBuilder& out) const {
    // Drawing an empty sprite would also make buildRadial() divide by zero.
    if (m_v2Size.x <= 0 || m_v2Size.y <= 0) return;
    switch (m_eType) {
    case UiSpriteType::Sliced: buildSliced(out); return;
    case UiSpriteType::Filled: buildFilled(out); return;
    case UiSpriteType::Simple: break;
    }
    out.rect(m_picture, localMin(), localMax(), {0, 0}, {1, 1}, m_colTint);
}

void UiSprite::buildSliced(UiDrawBuilder& out) const {
    glm::vec2 min = localMin(), max = localMax(), size = m_v2Size;
    // Borders are given in picture pixels, so without a usable picture size the sprite is drawn as
    // one plain rectangle.
    if (!m_picture || m_picture->width <= 0 || m_picture->height <= 0) {
        out.rect(m_picture, min, max, {0, 0}, {1, 1}, m_colTint);
        return;
    }
    glm::vec2 px{float(m_picture->width), float(m_picture->height)};
    // Borders in local units, shrunk together when the widget is smaller than both borders.
    glm::vec2 lo = glm::vec2(m_border.left, m_border.bottom) * m_fBorderScale;
    glm::vec2 hi = glm::vec2(m_border.right, m_border.top) * m_fBorderScale;
    for (int a = 0; a < 2; ++a) {
        float sum = lo[a] + hi[a];
        // Keeps the inner edges from crossing: borders of 30 and 10 on a widget 20 wide become 15
        // and 5.
        if (sum > size[a] && sum > 0) {
            lo[a] *= size[a] / sum;
            hi[a] *= size[a] / sum;
        }
    }
    const float xs[4] = {min.x, min.x + lo.x, max.x - hi.x, max.x};
    const float ys[4] = {min.y, min.y + lo.y, max.y - hi.y, max.y};
    // Picture coordinates use the borders before scaling and shrinking: 16 pixels of a 64 pixel
    // picture is 0.25. Shrunken corners therefore show their whole part of the picture, only
    // smaller.
    const float us[4] = {0, m_border.left / px.x, 1 - m_border.right / px.x, 1};
    const float vs[4] = {0, m_border.bottom / px.y, 1 - m_border.top / px.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A zero border, or borders that use up the whole size, leave strips with no area.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.rect(m_picture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                     m_colTint);
        }
}

void UiSprite::buildFilled(UiDrawBuilder& out) const {
    if (m_fFillAmount <= 0) return;
    if (m_eFillDirection == UiFillDirection::Radial) {
        buildRadial(out);
        return;
    }
    int axis = m_eFillDirection == UiFillDirection::Horizontal ? 0 : 1;
    glm::vec2 min = localMin(), max = localMax(), uvMin{0, 0}, uvMax{1, 1};
    float f = m_fFillAmount;
    // Inverting fills from the far end. At a quarter of a width of 200 starting at 0, it draws 150
    // to 200 with picture coordinates 0.75 to 1.
    if (m_bInvertFill) {
        min[axis] = max[axis] - f * m_v2Size[axis];
        uvMin[axis] = 1 - f;
    } else {
        max[axis] = min[axis] + f * m_v2Size[axis];
        uvMax[axis] = f;
    }
    out.rect(m_picture, min, max, uvMin, uvMax, m_colTint);
}

// Four quarter sectors clockwise from the top; each filled part of a sector is a triangle or
// a quadrilateral, so it fits one quad.
void UiSprite::buildRadial(UiDrawBuilder& out) const {
    const glm::vec2 min = localMin(), center = min + m_v2Size * 0.5f, half = m_v2Size * 0.5f;
    const glm::vec2 starts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const glm::vec2 ends[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    const glm::vec2 mirror{m_bInvertFill ? -1.0f : 1.0f, 1.0f}; // counter-clockwise
    for (int k = 0; k < 4; ++k) {
        // The fill is spread over the quarters in turn: 0.6 becomes 2.4, giving two full sectors,
        // one at 0.4, and then the loop ends.
        float part = std::clamp(m_fFillAmount * 4 - float(k), 0.0f, 1.0f);
        if (part <= 0) break;
        // In sector coordinates (a along the end ray, b along the start ray, both 0..1).
        std::array<glm::vec2, 4> ab;
        float angle = part * 1.57079633f;
        // Up to 45 degrees the edge ray leaves through the start side and the shape is a triangle
        // with a doubled corner; past that it leaves through the end side. At 30 degrees the ray
        // meets the start side at 0.577, and at 60 degrees the end side at the same height. The
        // full sector is written out to avoid the tangent near 90 degrees.
        if (part >= 1) ab = {glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        else if (angle <= 0.78539816f) ab = {glm::vec2{0, 0}, {0, 1}, {std::tan(angle), 1}, {std::tan(angle), 1}};
        else ab = {glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 1 / std::tan(angle)}};
        std::array<glm::vec2, 4> corners, uvs;
        for (int i = 0; i < 4; ++i) {
            // Mirroring x reverses the sweep. Offsets lie on a unit square stretched by the half
            // size, so on an oblong sprite the angles stretch with it.
            glm::vec2 offset = (starts[k] * ab[i].y + ends[k] * ab[i].x) * mirror;
            corners[i] = center + offset * half;
            // Taken from the final position, so the picture stays put while the fill uncovers it,
            // in either direction.
            uvs[i] = (corners[i] - min) / m_v2Size;
        }
        out.quad(m_picture, corners, uvs, m_colTint);
    }
}

} // namespace yb
