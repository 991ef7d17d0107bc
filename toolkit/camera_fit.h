#pragma once
// Sizes a camera so that a world rectangle around its centre stays wholly in view on any screen
// shape: the height on wide screens, the width on tall ones. An orthographic camera gets its size;
// a perspective one its vertical field of view, for the rectangle standing m_fDistance in front
// of it. Game boards use it so they fill a phone held upright as well as a wide window.
#include "engine/render/camera.h"
#include "toolkit/tl_behaviour.h"

namespace yb {

class CameraFit : public Behaviour {
    YB_COMPONENT(CameraFit)
public:
    Ref<Camera> m_cam;
    glm::vec2 m_v2Size{10.0f, 10.0f}; // world width and height that must stay visible
    float m_fDistance = 10.0f;         // perspective only: how far in front the rectangle stands

    void visit(FieldVisitor& v) override;
    // At creation and every frame (a window may be resized); scenes put it before behaviours
    // that cast taps through the camera. A disabled fit leaves the camera as the scene set it.
    void onCreate() override {
        if (enabled()) fit();
    }
    void onFrame() override { fit(); }
    void fit();
};

} // namespace yb
