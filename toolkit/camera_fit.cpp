/*
 * Turns the screen's shape into the half height the camera must show, then stores that as
 * orthographic size or field of view.
 */
#include "toolkit/camera_fit.h"

#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace yb {

void CameraFit::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_v2Size", m_v2Size);
    v.field("m_fDistance", m_fDistance);
}

void CameraFit::fit() {
    const Input& input = world().service<Input>();
    if (!m_cam || input.screenWidth() <= 0 || input.screenHeight() <= 0) return;
    const float aspect = static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
    // A 10 by 10 rectangle on a 1000 by 2000 screen has aspect 0.5, so the width decides: max(5,
    // 10) = 10.
    const float halfHeight = std::max(m_v2Size.y * 0.5f, m_v2Size.x * 0.5f / aspect);
    if (m_cam->orthographic) m_cam->orthographicSize = halfHeight;
    else if (m_fDistance > 0.0f) m_cam->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / m_fDistance));
}

} // namespace yb
