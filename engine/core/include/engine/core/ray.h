#pragma once
// Rays through the scene, and the seam between whoever owns the main camera (the renderer) and
// whoever needs a ray through a screen point (press routing, ray casts from a tap).
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace yb {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

// A world service. `mainCamera` turns a screen pixel (origin bottom left, y up) into a ray
// through the main camera; empty, or returning nullopt, while the scene has no main camera.
struct ScreenRays {
    std::function<std::optional<Ray>(glm::vec2 screenPixel)> mainCamera;

    std::optional<Ray> throughMainCamera(glm::vec2 screenPixel) const {
        return mainCamera ? mainCamera(screenPixel) : std::nullopt;
    }
};

} // namespace yb
