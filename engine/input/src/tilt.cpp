// The device tilt: a sensor's reading, or the virtual tilt made up from the pointer, keys and pads.
#include "engine/input/input.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace yb {

// The result has length 1 whatever the tilt: (0, 0) gives (0, 0, -1) and (0.6, 0) gives (0.6, 0,
// -0.8). Longer tilts are normalised first, which also keeps the square root's argument positive.
glm::vec3 virtual_tilt::acceleration(glm::vec2 tilt) {
    const float length = glm::length(tilt);
    if (length >= 1.0f) return {tilt / length, 0.0f}; // on its edge
    return {tilt, -std::sqrt(1.0f - length * length)};
}

// Keeps the direction and remaps the length so that it grows from 0 at the dead zone to 1 at
// `full`, without a jump. With a dead zone of 0.2 and full at 1, (0.6, 0) becomes (0.5, 0). `full`
// must be greater than deadZone.
glm::vec2 virtual_tilt::shaped(glm::vec2 deflection, float deadZone, float full) {
    const float length = glm::length(deflection);
    if (length <= deadZone) return glm::vec2(0.0f);
    const float strength = std::min(1.0f, (length - deadZone) / (full - deadZone));
    return deflection * (strength / length);
}

glm::vec3 Input::acceleration() const {
    return hasTiltSensor_ ? acceleration_ : virtual_tilt::acceleration(virtualTilt());
}

void Input::setAcceleration(glm::vec3 acceleration) {
    acceleration_ = acceleration;
    // From here on acceleration() returns the stored reading and ignores the virtual tilt.
    hasTiltSensor_ = true;
}

void Input::onGamepadStick(int slot, glm::vec2 leftStick) {
    if (gamepad(slot)) sticks_[static_cast<std::size_t>(slot)] = glm::clamp(leftStick, -1.0f, 1.0f);
}

// Adds up all sources without a limit; acceleration() copes with sums longer than 1. Opposite keys
// held together cancel out.
glm::vec2 Input::virtualTilt() const {
    auto axis = [](bool negative, bool positive) {
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    glm::vec2 tilt{axis(keyHeld(Key::Left), keyHeld(Key::Right)), axis(keyHeld(Key::Down), keyHeld(Key::Up))};
    for (std::size_t slot = 0; slot < gamepads_.size(); ++slot) {
        const auto& pad = gamepads_[slot];
        tilt += glm::vec2(
            axis(pad.held(index(GamepadButton::DPadLeft)), pad.held(index(GamepadButton::DPadRight))),
            axis(pad.held(index(GamepadButton::DPadDown)), pad.held(index(GamepadButton::DPadUp))));
        tilt += virtual_tilt::shaped(sticks_[slot], virtual_tilt::kStickDeadZone, 1.0f);
    }
    if (pointer_.isDown(0)) {
        // Dividing by the shorter side makes the drag a fraction of the screen, independent of
        // resolution.
        const float side = static_cast<float>(std::min(screenWidth_, screenHeight_));
        tilt += virtual_tilt::shaped((pointerPosition_ - pointerDownPosition_) / side,
                                     virtual_tilt::kPointerDeadZone, virtual_tilt::kPointerFullTilt);
    }
    return tilt;
}

} // namespace yb
