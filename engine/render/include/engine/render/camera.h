#pragma once
// Cameras: what part of the world lands where on the screen. The conversions are pure math and
// work headless (press routing needs rays without any drawing).
//
// Space is left-handed (x right, y up, z forward); a camera looks along its transform's +z.
// Screen points are pixels with the origin at the bottom left; a screen point's z is the
// distance in front of the camera along its forward axis.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ray.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace yb {

// What a camera does to the target before drawing.
enum class ClearFlags { Color, Depth, Nothing };
inline std::array<std::string_view, 3> enumNames(ClearFlags) { return {"Color", "Depth", "Nothing"}; }

// Everything a conversion needs, taken from a camera at one moment.
struct CameraView {
    glm::mat4 cameraToWorld{1.0f}; // rotation and position only
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 pixelRect{0, 0, 1280, 720}; // x, y, width, height on the screen, pixels

    float aspect() const;
    glm::mat4 view() const;       // world -> camera space
    glm::mat4 projection() const; // camera space -> clip space (OpenGL depth range -1..1)
    glm::mat4 viewProjection() const { return projection() * view(); }

    glm::vec3 worldToScreen(const glm::vec3& world) const;
    glm::vec3 screenToWorld(const glm::vec3& screen) const;
    // Starts on the near plane; the direction is unit length.
    Ray screenRay(const glm::vec2& screenPixel) const;
};

class Camera final : public Component {
    YB_COMPONENT(Camera)
public:
    void visit(FieldVisitor& v) override;

    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Color;
    Color backgroundColor{0.07f, 0.11f, 0.22f, 1.0f}; // night blue
    // Cameras draw in ascending depth; later ones draw over earlier ones.
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn. -1 draws every layer.
    int cullingMask = -1;
    // Part of the screen, as fractions of its width and height from the bottom left.
    glm::vec2 viewportPosition{0.0f};
    glm::vec2 viewportSize{1.0f};
    // Marks the scene's main camera (presses and rays go through it).
    bool main = false;

    bool seesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> (layer & 31)) & 1u; }

    // The camera's view of a screen of the given size in pixels.
    CameraView viewFor(glm::vec2 screenSize) const;
    // The same conversions on the world's current screen size (yb::Input's).
    CameraView currentView() const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const { return currentView().worldToScreen(world); }
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const { return currentView().screenToWorld(screen); }
    Ray screenPointToRay(const glm::vec2& pixel) const { return currentView().screenRay(pixel); }

    // The first active camera marked main, in scene order; without one, the active camera of
    // the lowest depth; nullptr when the scene has no active camera.
    static Camera* mainCamera(World& world);
};

// Every active, enabled camera of the world, in ascending depth (scene order among equals).
std::vector<Camera*> activeCameras(World& world);

// Points the world's yb::ScreenRays service at its main camera. The renderer calls this; a
// headless run without a renderer calls it itself.
void installScreenRays(World& world);

} // namespace yb
