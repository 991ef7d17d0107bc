/*
 * Turns SDL events into calls on the Input model and into flags on the shared Sdl2State. feedEvent
 * takes one event at a time: keys and gamepad buttons are translated and dropped when they have no
 * counterpart, controllers are opened into or closed out of a slot, and whatever has no case of
 * its own goes to pointerEvent. Window and app events only set flags, which pumpEvents combines
 * later. feedSticks reads positions straight from the open controllers, so it belongs after the
 * frame's events have been drained.
 */
#include "impl.h"

#include "engine/input/input.h"

#include <algorithm>
#include <optional>

namespace yb {
namespace {

// The three ranges map by offset, so Key must keep A to Z, Num0 to Num9 and F1 to F12 in unbroken
// ascending order. SDLK_c is 2 above SDLK_a and so becomes the key 2 above Key::A. A key without a
// counterpart gives nullopt, and feedEvent then drops it.
std::optional<Key> keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape; // the Android back key
    case SDLK_RETURN: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return std::nullopt;
    }
}

std::optional<GamepadButton> buttonFromSdl(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return std::nullopt;
    }
}

// Window coordinates (origin top left) to drawable pixels with the origin at the bottom left.
glm::vec2 mousePixels(const Sdl2State& impl, int x, int y) {
    const glm::vec2 win = impl.windowSize();
    const glm::vec2 px = impl.drawableSize();
    // Without a window both sizes are zero, and this keeps the next line from dividing by zero.
    // With a 400 x 300 window on an 800 x 600 drawable the scale is 2, so a click at (100, 50)
    // becomes (200, 500).
    if (win.x <= 0 || win.y <= 0) return {x, y};
    const glm::vec2 scale = px / win;
    return {x * scale.x, (win.y - y) * scale.y};
}

// Touch coordinates come normalised to the window, origin top left.
glm::vec2 touchPixels(const Sdl2State& impl, float x, float y) {
    const glm::vec2 px = impl.drawableSize();
    // On a 1000 x 2000 drawable, a touch at (0.25, 0.25) becomes (250, 1500).
    return {x * px.x, (1.0f - y) * px.y};
}

void openController(Sdl2State& impl, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // The slot is looked for before the device is opened, so when all slots are taken a further
    // controller stays unopened and nothing needs closing.
    auto free = std::find(impl.controllers.begin(), impl.controllers.end(), nullptr);
    if (free == impl.controllers.end()) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // SDL counts the opens of a device and hands back the same controller, so the close below only
    // undoes this extra open; the controller in its slot stays usable.
    if (impl.slotOf(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))) >= 0) {
        SDL_GameControllerClose(c); // already open: SDL reports present controllers again at start
        return;
    }
    *free = c;
}

// An id that matches no slot is ignored. The entry must go back to null after the close: that
// frees the slot and keeps feedSticks and slotOf from using a closed controller.
void closeController(Sdl2State& impl, Input& input, SDL_JoystickID id) {
    const int slot = impl.slotOf(id);
    if (slot < 0) return;
    input.onGamepadRemoved(slot);
    SDL_GameControllerClose(impl.controllers[slot]);
    impl.controllers[slot] = nullptr;
}

void windowEvent(const SDL_WindowEvent& w, Sdl2State& impl) {
    switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED: impl.minimized = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimized window can go straight to maximized, so either event clears the flag.
    case SDL_WINDOWEVENT_MAXIMIZED: impl.minimized = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: impl.focusLost = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: impl.focusLost = false; break;
    default: break;
    }
}

void pointerEvent(const SDL_Event& e, Input& input, const Sdl2State& impl) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches and marks them SDL_TOUCH_MOUSEID. Letting
        // them through would report one finger both as a pointer and as a touch.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            input.onPointerDown(mousePixels(impl, e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            input.onPointerUp(mousePixels(impl, e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.onPointerMove(mousePixels(impl, e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        input.onTouchDown(e.tfinger.fingerId, touchPixels(impl, e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        input.onTouchMove(e.tfinger.fingerId, touchPixels(impl, e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP: input.onTouchUp(e.tfinger.fingerId, touchPixels(impl, e.tfinger.x, e.tfinger.y)); break;
    default: break;
    }
}

float axisValue(SDL_GameController* c, SDL_GameControllerAxis axis) {
    // Raw values run from -32768 to 32767, so the lowest one divides to slightly below -1 and
    // needs the clamp.
    return std::clamp(SDL_GameControllerGetAxis(c, axis) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

void feedEvent(const SDL_Event& e, Input& input, Sdl2State& impl) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (auto k = keyFromSdl(e.key.keysym.sym)) input.onKeyDown(*k);
        break;
    case SDL_KEYUP:
        if (auto k = keyFromSdl(e.key.keysym.sym)) input.onKeyUp(*k);
        break;
    // Here the event carries a device index, while the removal and button events carry the
    // joystick instance id that slotOf compares.
    case SDL_CONTROLLERDEVICEADDED: openController(impl, e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closeController(impl, input, e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int slot = impl.slotOf(e.cbutton.which);
        const auto b = buttonFromSdl(e.cbutton.button);
        if (slot < 0 || !b) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) input.onGamepadButtonDown(slot, *b);
        else input.onGamepadButtonUp(slot, *b);
        break;
    }
    case SDL_WINDOWEVENT: windowEvent(e.window, impl); break;
    // Kept apart from minimized and focusLost so that coming back from one state does not clear
    // another that still holds.
    case SDL_APP_WILLENTERBACKGROUND: impl.mobileBackground = true; break;
    case SDL_APP_DIDENTERFOREGROUND: impl.mobileBackground = false; break;
    default: pointerEvent(e, input, impl); break;
    }
}

void feedSticks(Input& input, const Sdl2State& impl) {
    for (int slot = 0; slot < kControllerSlots; ++slot) {
        SDL_GameController* c = impl.controllers[slot];
        // A free slot sends nothing, not even a centred stick.
        if (!c) continue;
        // SDL's stick y points down.
        input.onGamepadStick(slot, {axisValue(c, SDL_CONTROLLER_AXIS_LEFTX), -axisValue(c, SDL_CONTROLLER_AXIS_LEFTY)});
    }
}

} // namespace yb
