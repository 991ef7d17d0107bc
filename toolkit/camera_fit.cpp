#include "toolkit/camera_fit.h"

#include "engine/input/input.h"

#include <algorithm>

namespace yb {

void CameraFit::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_v2Size", m_v2Size);
}

void CameraFit::fit() {
    const Input& input = world().service<Input>();
    if (!m_cam || input.screenWidth() <= 0 || input.screenHeight() <= 0) return;
    const float aspect = static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
    m_cam->orthographicSize = std::max(m_v2Size.y * 0.5f, m_v2Size.x * 0.5f / aspect);
}

} // namespace yb
