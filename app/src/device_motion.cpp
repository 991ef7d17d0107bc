#include "app/device_motion.h"

#include <cmath>

namespace yb {
namespace {

constexpr float kGravity = 9.80665f;

} // namespace

std::optional<glm::vec3> tiltFromDeviceMotion(glm::vec3 a, int screenAngle) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return std::nullopt;
    // The screen's right and up, in the device's axes, for each quarter turn.
    glm::vec3 onScreen = a;
    switch (((screenAngle % 360) + 360) % 360) {
    case 90: onScreen = {-a.y, a.x, a.z}; break;
    case 180: onScreen = {-a.x, -a.y, a.z}; break;
    case 270: onScreen = {a.y, -a.x, a.z}; break;
    default: break;
    }
    // The browser gives the push that holds the device up; the game's tilt points with gravity.
    return -onScreen / kGravity;
}

} // namespace yb
