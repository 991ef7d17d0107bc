#pragma once
// Moves the camera it sits on with the fingers: one finger (or the mouse) drags the view, two
// fingers pan, pinch-zoom and, if allowed, turn it about the view axis. Works on screen pixels
// only, never on the time step, so it behaves the same at any frame rate and while paused.
#include "engine/render/camera.h"
#include "toolkit/tl_behaviour.h"

#include <array>
#include <optional>

namespace yb {

class TouchCamera : public TLBehaviour {
    YB_COMPONENT(TouchCamera)
public:
    bool m_bCanRotate = false;
    Ref<Camera> m_cam;
    // Bounds of the orthographic size (world units) or of the field of view (degrees).
    float m_fMinZoom = 1.0f;
    float m_fMaxZoom = 5.0f;
    // Perspective only: the point whose depth sets how far a drag moves; the world origin if unset.
    Ref<Transform> m_transDepthTarget;
    // Pointer positions of the previous frame (screen pixels): entry 0 the first pointer, entry 1
    // the second finger. Both empty: idle; entry 0 only: dragging; both: a two-finger gesture.
    std::array<std::optional<glm::vec2>, 2> m_arV2OldTouches;
    glm::vec2 m_v2OldTouch{0.0f};   // previous vector from the second finger to the first
    float m_fOldTouchDistance = 0;  // its length, pixels

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

private:
    void twoFingers(glm::vec2 c0, glm::vec2 c1);
    void drag(glm::vec2 p);
    // Half the view height in world units where the gesture acts: the orthographic size, or on a
    // perspective camera the half height at the depth target's depth.
    float fHalfViewHeight() const;
    // A screen offset from the view centre, in pixels, as a world vector along the camera's axes.
    glm::vec3 v3PanFor(glm::vec2 pixels) const;
};

} // namespace yb
