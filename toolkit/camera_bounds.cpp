#include "toolkit/camera_bounds.h"

#include "engine/input/input.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>

namespace yb {
namespace {

// World units per screen pixel at `depth` in front of the camera: one pixel is one unit on an
// orthographic camera sized to its pixel height, which is the set-up the framing was made for.
float unitsPerPixel(const CameraView& view, float depth) {
    const float halfHeight = view.orthographic
                                 ? view.orthographicSize
                                 : depth * std::tan(glm::radians(view.fieldOfView) * 0.5f);
    return 2.0f * halfHeight / view.pixelRect.w;
}

} // namespace

void CameraUseBounds::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_boxColBounds", m_boxColBounds);
}

void CameraUseBounds::onCreate() {
    if (!m_cam || !m_boxColBounds) {
        logError(fmt::format("CameraUseBounds on '{}': m_cam and m_boxColBounds must be set; the camera stays unframed",
                             object().path()));
        return;
    }
    m_transCam = &m_cam->transform();
    m_transBounds = &m_boxColBounds->transform();
}

Rect CameraUseBounds::rectFromBounds() const {
    const glm::vec3 size = m_boxColBounds->size();
    const glm::vec3 corner = m_transBounds->transformPoint({-size.x / 2, size.y / 2, 0});
    const glm::vec3 scale = m_transBounds->lossyScale();
    return {corner.x, corner.y, std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
}

glm::vec2 CameraUseBounds::v2ScreenPush() const {
    const Rect r = rectFromBounds();
    const CameraView view = m_cam->currentView();
    // Relative to the camera's own part of the screen.
    const glm::vec2 origin(view.pixelRect.x, view.pixelRect.y);
    const glm::vec2 a = glm::vec2(view.worldToScreen({r.x, r.y - r.height, 0})) - origin;
    const glm::vec2 b = glm::vec2(view.worldToScreen({r.x + r.width, r.y, 0})) - origin;
    const float w = view.pixelRect.z, h = view.pixelRect.w;
    const float dx = (a.x > 0 ? a.x : 0) - (b.x < w ? w - b.x : 0);
    const float dy = (a.y > 0 ? a.y : 0) - (b.y < h ? h - b.y : 0);
    return {dx, dy};
}

void CameraUseBounds::onAfterFrame() {
    if (!m_cam || !m_boxColBounds || !m_transCam) return;
    if (world().service<Input>().pointerHeld()) return;
    const glm::vec2 push = v2ScreenPush();
    if (push == glm::vec2(0)) return;
    // Along the camera's own axes, so the push is a screen-space slide whatever the camera's
    // turn; the rectangle's depth decides how far a pixel reaches on a perspective camera.
    const Rect r = rectFromBounds();
    const CameraView view = m_cam->currentView();
    const float depth = view.worldToScreen({r.x, r.y - r.height, 0}).z;
    const glm::vec3 delta = m_transCam->transformDirection({push * unitsPerPixel(view, depth), 0});
    m_transCam->setPosition(m_transCam->position() + delta);
}

Bounds ArrayExtensions::boundsCollective(std::span<Collider* const> _arCol) {
    if (_arCol.empty()) {
        logError("ArrayExtensions.boundsCollective: no colliders given");
        return {};
    }
    glm::vec3 lo = _arCol.front()->bounds().min(), hi = _arCol.front()->bounds().max();
    for (Collider* c : _arCol.subspan(1)) {
        lo = glm::min(lo, c->bounds().min());
        hi = glm::max(hi, c->bounds().max());
    }
    return {lo + (hi - lo) / 2.0f, hi - lo};
}

} // namespace yb
