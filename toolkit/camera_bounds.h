#pragma once
// Keeps a camera's view inside a rectangle that a box collider marks out in the world's x-y
// plane, whenever the player is not holding the pointer (so a dragged camera stays free).
#include "engine/core.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

#include <span>

namespace yb {

// x, y: the top-left corner; the bottom edge is at y - height, the right edge at x + width.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class CameraUseBounds : public Behaviour {
    YB_COMPONENT(CameraUseBounds)
public:
    Ref<Camera> m_cam;
    Transform* m_transCam = nullptr; // from the creation step on
    Ref<BoxCollider> m_boxColBounds;
    Transform* m_transBounds = nullptr;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    // The framing step: after every other behaviour has moved the camera this frame.
    void onAfterFrame() override;

    // The allowed area: the box's size through its transform (its centre offset is not used).
    Rect rectFromBounds() const;
    // How far, in screen pixels, the camera must move right (x) and up (y) so the rectangle
    // covers the view; the strips on opposite sides are set against each other.
    glm::vec2 v2ScreenPush() const;
};

struct ArrayExtensions {
    // The world box around the world bounds of every collider; `_arCol` must not be empty (an
    // empty span gives an empty box at the origin and an error line).
    static Bounds boundsCollective(std::span<Collider* const> _arCol);
};

} // namespace yb
