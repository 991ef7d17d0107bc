/*
 * Pans, turns and zooms a camera by touch. Each frame onFrame picks the two-finger gesture, the
 * one-pointer drag or a reset, and the gestures move the camera by comparing the touches with
 * those stored the frame before. Two filled slots in m_arV2OldTouches mean the last frame had two
 * fingers, one means a drag, so the first frame after a change of gesture only records positions
 * and the view does not jump.
 */
#include "toolkit/touch_camera.h"

#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

namespace yb {
namespace {

// Fingers closer than this have no direction or spread to measure a turn or a zoom by.
constexpr float kMinFingerDistance = 1.0f; // pixels

std::vector<glm::vec2> fingersDown(const Input& input) {
    std::vector<glm::vec2> out;
    // Stops at two, so further fingers are ignored; fingers ending this frame are not counted.
    for (int i = 0; i < input.touchCount() && out.size() < 2; ++i) {
        const Touch t = input.touch(i);
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) out.push_back(t.position);
    }
    return out;
}

} // namespace

void TouchCamera::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_bCanRotate", m_bCanRotate);
    v.field("m_cam", m_cam);
    v.field("m_fMinZoom", m_fMinZoom);
    v.field("m_fMaxZoom", m_fMaxZoom);
    v.field("m_transDepthTarget", m_transDepthTarget);
}

void TouchCamera::onCreate() {
    TLBehaviour::onCreate();
    if (!m_cam) logError(fmt::format("TouchCamera on '{}': m_cam is not set; the camera stays where it is", object().path()));
}

void TouchCamera::onFrame() {
    if (!m_cam) return;
    const Input& input = world().service<Input>();
    const std::vector<glm::vec2> fingers = fingersDown(input);
    if (fingers.size() == 2) {
        twoFingers(fingers[0], fingers[1]);
    } else if (input.pointerHeld()) {
        drag(input.pointerPosition());
    } else {
        m_arV2OldTouches = {};
    }
}

void TouchCamera::twoFingers(glm::vec2 c0, glm::vec2 c1) {
    const glm::vec2 v = c0 - c1;
    const float d = glm::length(v);
    if (m_arV2OldTouches[1]) {
        const glm::vec2 o0 = *m_arV2OldTouches[0], o1 = *m_arV2OldTouches[1];
        const glm::vec2 screen(m_cam->currentView().pixelRect.z, m_cam->currentView().pixelRect.w);
        // Pan the old midpoint to the view centre, turn and zoom there, then pan the centre out to
        // the new midpoint: the scene point under the fingers stays under them.
        m_transThis->setPosition(m_transThis->position() + v3PanFor(o0 + o1 - screen));
        // Keeps the divisions below away from zero; fingers too close together still pan.
        const bool measurable = d >= kMinFingerDistance && m_fOldTouchDistance >= kMinFingerDistance;
        if (measurable && m_bCanRotate) {
            const glm::vec2 w = m_v2OldTouch;
            // The sine of the turn from the old finger line to the new, negated, because the
            // camera turns against the fingers for the picture to follow them: from (100, 0) to
            // (0, 100) gives -1, so -90 degrees. Rounding could pass 1, where asin has no result,
            // hence the clamp.
            const float sine = std::clamp((w.y * v.x - w.x * v.y) / m_fOldTouchDistance / d, -1.0f, 1.0f);
            const float degrees = std::asin(sine) / 0.017453292f;
            m_transThis->setLocalRotation(m_transThis->localRotation() * angleAxis(degrees, {0, 0, 1}));
        }
        if (measurable) {
            float& zoom = m_cam->orthographic ? m_cam->orthographicSize : m_cam->fieldOfView;
            // Fingers spreading from 100 to 200 pixels apart halve the value, 5 to 2.5, and so
            // magnify the scene, within the two limits.
            zoom = std::clamp(m_fOldTouchDistance / d * zoom, m_fMinZoom, m_fMaxZoom);
        }
        // Has to follow the turn and the zoom, since v3PanFor measures with the new rotation and
        // view size.
        m_transThis->setPosition(m_transThis->position() - v3PanFor(c0 + c1 - screen));
    }
    m_arV2OldTouches = {c0, c1};
    m_v2OldTouch = v;
    m_fOldTouchDistance = d;
}

void TouchCamera::drag(glm::vec2 p) {
    if (m_arV2OldTouches[0] && !m_arV2OldTouches[1]) {
        // Twice the pointer's travel: v3PanFor measures offsets of a doubled midpoint.
        m_transThis->setPosition(m_transThis->position() + v3PanFor((*m_arV2OldTouches[0] - p) * 2.0f));
    }
    m_arV2OldTouches = {p, std::nullopt};
}

float TouchCamera::fHalfViewHeight() const {
    // Without perspective the view is equally high at every depth.
    if (m_cam->orthographic) return m_cam->orthographicSize;
    const glm::vec3 target = m_transDepthTarget ? m_transDepthTarget->position() : glm::vec3(0);
    const float z = m_transThis->inverseTransformPoint(target).z;
    // Measured between world points, so a scaled camera transform still gives world units. At
    // distance 10 and a field of view of 60 degrees the half height is about 5.77.
    const float distance = glm::length(m_transThis->transformPoint({0, 0, z}) - m_transThis->position());
    return distance * std::tan(m_cam->fieldOfView * 0.5f * 0.017453292f);
}

glm::vec3 TouchCamera::v3PanFor(glm::vec2 pixels) const {
    const float height = m_cam->currentView().pixelRect.w;
    // The full view is two half heights tall and the input is doubled, so the twos cancel: a
    // midpoint 100 pixels off centre comes in as 200, and with half height 5 on 600 pixels that is
    // 200 * 5 / 600, about 1.67 units.
    return m_transThis->transformDirection({pixels * fHalfViewHeight() / height, 0});
}

} // namespace yb
