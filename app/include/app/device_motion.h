#pragma once
// A browser's device-motion reading as the game's tilt (Input::setAcceleration).
//
// The browser reports the acceleration including gravity in m/s² in the device's own axes: x to
// the right of its natural screen, y to its top, z out of the screen; a device lying flat, screen
// up, reads +9.81 on z (the table's push). The game wants units of gravity in the axes of the
// screen as it is shown, (0, 0, -1) lying flat. `screenAngle` is how many degrees the shown screen
// is turned counter-clockwise from the natural one (the browser's screen orientation angle, any
// multiple of 90, negative ones too).
#include <glm/vec3.hpp>

#include <optional>

namespace yb {

// Empty when a value is not a finite number (a browser without the sensor sends none).
std::optional<glm::vec3> tiltFromDeviceMotion(glm::vec3 metresPerSecondSquared, int screenAngle);

} // namespace yb
