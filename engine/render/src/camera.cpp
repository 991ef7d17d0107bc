/*
 * Turns camera components into the matrices, screen points and rays that drawing and input use.
 * Camera::viewFor copies a component's settings and its transform's pose into a CameraView, which
 * then computes from those values alone. The renderer takes the cameras from activeCameras and
 * asks viewFor about each, while installScreenRays gives out rays through whichever camera
 * mainCamera picks at the time of the call. Views are left-handed: a camera looks along its own
 * +z.
 */
#include "engine/render/camera.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "walk.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace yb {

// A rectangle without height gives 1 instead of a division by zero.
float CameraView::aspect() const { return pixelRect.w > 0 ? pixelRect.z / pixelRect.w : 1.0f; }

glm::mat4 CameraView::view() const { return glm::inverse(cameraToWorld); }

glm::mat4 CameraView::projection() const {
    if (orthographic) {
        // orthographicSize is half the visible height: 5 on an 800 x 400 rectangle shows 10 units
        // upwards and 20 across.
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 CameraView::worldToScreen(const glm::vec3& world) const {
    const glm::vec4 cam = view() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection() * cam;
    // A point in the camera's own plane has no perspective image; it stays at the centre.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1.0f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // The z returned is the depth along the camera's forward axis, not a screen value; it is
    // negative for a point behind the camera.
    return {pixelRect.x + (ndc.x + 1.0f) * 0.5f * pixelRect.z, pixelRect.y + (ndc.y + 1.0f) * 0.5f * pixelRect.w, cam.z};
}

glm::vec3 CameraView::screenToWorld(const glm::vec3& screen) const {
    const glm::vec2 ndc{(screen.x - pixelRect.x) / pixelRect.z * 2.0f - 1.0f,
                        (screen.y - pixelRect.y) / pixelRect.w * 2.0f - 1.0f};
    // Half the visible height at this depth: a 90 degree field of view at depth 3 gives tan(45) *
    // 3 = 3 units.
    const float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * screen.z;
    const glm::vec3 cam{ndc.x * halfH * aspect(), ndc.y * halfH, screen.z};
    return glm::vec3(cameraToWorld * glm::vec4(cam, 1.0f));
}

Ray CameraView::screenRay(const glm::vec2& pixel) const {
    // The ray starts on the near plane, not at the camera; a second point one unit deeper gives
    // its direction.
    const glm::vec3 nearPoint = screenToWorld({pixel, nearClip});
    const glm::vec3 farPoint = screenToWorld({pixel, nearClip + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

void Camera::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("orthographic", orthographic);
    v.field("fieldOfView", fieldOfView);
    v.field("orthographicSize", orthographicSize);
    v.field("nearClipPlane", nearClipPlane);
    v.field("farClipPlane", farClipPlane);
    v.field("clearFlags", clearFlags);
    v.field("backgroundColor", backgroundColor);
    v.field("depth", depth);
    v.field("cullingMask", cullingMask);
    v.field("viewportPosition", viewportPosition);
    v.field("viewportSize", viewportSize);
    v.field("main", main);
}

CameraView Camera::viewFor(glm::vec2 screenSize) const {
    CameraView v;
    const Transform& t = transform();
    // The transform's scale is left out, so depths and clip distances stay in world units.
    v.cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    v.orthographic = orthographic;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    // Viewport fractions become pixels: position (0.5, 0) and size (0.5, 1) on 800 x 600 give
    // {400, 0, 400, 600}.
    v.pixelRect = {viewportPosition * screenSize, viewportSize * screenSize};
    return v;
}

CameraView Camera::currentView() const {
    const Input& input = world().service<Input>();
    return viewFor({input.screenWidth(), input.screenHeight()});
}

std::vector<Camera*> activeCameras(World& world) {
    std::vector<Camera*> cams;
    detail::forEachActive<Camera>(world, [&](Camera& c) { cams.push_back(&c); });
    // Stable, so cameras of equal depth keep the order of the walk.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* Camera::mainCamera(World& world) {
    // One walk and no list: screen rays ask for it on every tap.
    Camera* marked = nullptr;
    Camera* lowest = nullptr; // the first of the lowest depth, as activeCameras orders them
    detail::forEachActive<Camera>(world, [&](Camera& c) {
        if (!marked && c.main) marked = &c;
        if (!lowest || c.depth < lowest->depth) lowest = &c;
    });
    return marked ? marked : lowest;
}

void installScreenRays(World& world) {
    world.service<ScreenRays>().mainCamera = [&world](glm::vec2 pixel) -> std::optional<Ray> {
        // Looked up at each call, so a camera added, removed or marked later is taken into
        // account.
        Camera* cam = Camera::mainCamera(world);
        if (!cam) return std::nullopt;
        return cam->screenPointToRay(pixel);
    };
}

} // namespace yb
