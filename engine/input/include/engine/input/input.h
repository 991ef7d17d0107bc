#pragma once
// The input the game reads during a frame, and the calls a platform backend feeds it with.
//
// Contents: keys and gamepad buttons, touches, the virtual tilt, the Input class (reading side, then
// feeding side).
//
// A backend calls beginFrame() once at the start of every frame and then reports that frame's events
// in the order they happened. Game code reads the state after all of the frame's events. "Pressed" and
// "released" (and a key's or button's "down" and "up") are edges that happened at any time during the
// frame, so a press and a release inside one frame both read true: a quick tap is never lost. "Held"
// is true while the button is down at the end of the frame and also in the frame it went down, so
// every press reads as held for at least one frame.
//
// Positions are screen pixels with the origin at the bottom left and y up.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

// clang-format off
enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Count
};
// clang-format on
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Key names as scripts and scene data spell them: "A".."Z", "0".."9", "F1".."F12", and the enumerator
// name for the rest ("Escape", "PageUp", "LeftShift"). Lookup ignores letter case.
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    Back,
    Start,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

// Which controller a gamepad query looks at: any of them, or one of the first four.
enum class GamepadIndex : std::uint8_t { Any, One, Two, Three, Four };

// Names for scene fields of these types (found by the field visitor).
inline const auto& enumNames(GamepadButton) {
    static constexpr std::array<std::string_view, kGamepadButtonCount> names = {
        "A",          "B",    "X",     "Y",      "LeftShoulder", "RightShoulder", "LeftStick",
        "RightStick", "Back", "Start", "DPadUp", "DPadDown",     "DPadLeft",      "DPadRight"};
    return names;
}
inline const auto& enumNames(GamepadIndex) {
    static constexpr std::array<std::string_view, 5> names = {"Any", "One", "Two", "Three", "Four"};
    return names;
}
inline constexpr int kGamepadSlots = 4;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    std::int64_t id = -1; // the backend's finger id; unique among the touches down at one time
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Cancelled;
};

// Most desktops and laptops have no tilt sensor, so until one reports, the engine makes up the tilt
// from what the player has: the held pointer's offset from where it went down, the arrow keys, and
// each gamepad's d-pad and left stick. The sources add up; the sum is held inside the unit circle
// (a full tilt on one axis stands the device on that edge) and read as the gravity a device tilted
// that far would feel.
namespace virtual_tilt {
// A pointer offset of this share of the screen's shorter side tilts fully.
inline constexpr float kPointerFullTilt = 0.12f;
// Offsets up to this share read level, so a tap's jitter tilts nothing.
inline constexpr float kPointerDeadZone = 0.015f;
// Stick deflections up to this read level: a worn stick rests a little off centre.
inline constexpr float kStickDeadZone = 0.15f;
// The device acceleration of a tilt (x right, y up on the screen; each -1..1): what a sensor
// reports when the device leans that far, (0, 0, -1) lying flat. Tilts beyond the unit circle are
// scaled back onto it.
glm::vec3 acceleration(glm::vec2 tilt);
// A deflection with a dead zone: nothing up to `deadZone`, then rising to a full 1 at `full`,
// keeping its direction.
glm::vec2 shaped(glm::vec2 deflection, float deadZone, float full);
} // namespace virtual_tilt

class Input {
public:
    Input();

    // --- Reading side -------------------------------------------------------------------------

    // The primary pointer: the mouse's first button, or the first touch (see onTouchDown).
    bool pointerPressed() const { return pointer_.down(); }
    bool pointerHeld() const { return pointer_.held(); }
    bool pointerReleased() const { return pointer_.up(); }
    // The last reported position; it stays where the pointer was released. The mouse also moves it
    // while no button is down.
    glm::vec2 pointerPosition() const { return pointerPosition_; }

    // Touches in the order they began, including those that ended or were cancelled this frame
    // (they are dropped at the next beginFrame). The index of a touch can change between frames.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // An index outside [0, touchCount()) logs an error and yields a cancelled touch with id -1.
    Touch touch(int index) const;

    bool keyDown(Key key) const { return keys_.down(index(key)); }
    bool keyHeld(Key key) const { return keys_.held(index(key)); }
    bool keyUp(Key key) const { return keys_.up(index(key)); }
    // By name (see keyName). An unknown name reads false and logs one error line per name.
    bool keyDown(std::string_view name) const;
    bool keyHeld(std::string_view name) const;
    bool keyUp(std::string_view name) const;

    // The device's back key is Escape.
    bool backPressed() const { return keyDown(Key::Escape); }

    // In units of gravity, (0, 0, -1) for a device lying flat, screen up: the tilt sensor's last
    // report, or the virtual tilt (see virtual_tilt) while no sensor has reported.
    glm::vec3 acceleration() const;
    bool hasTiltSensor() const { return hasTiltSensor_; }

    bool buttonDown(GamepadIndex controller, GamepadButton button) const;
    bool buttonHeld(GamepadIndex controller, GamepadButton button) const;
    bool buttonUp(GamepadIndex controller, GamepadButton button) const;

    // Pixels; 1280 x 720 until the backend reports the real size, so no reader ever divides by 0.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // --- Feeding side (called by the platform backend) ----------------------------------------

    // Starts a frame: clears this frame's edges, drops touches that ended or were cancelled in the
    // previous frame, reports a touch lifted in the same frame it began as ended now (so it was seen
    // as Began for one frame), and marks every other touch Stationary until it moves.
    void beginFrame();

    // The mouse, or any pointing device that is not a touch screen. Ignored while any touch is down:
    // a touch is counted once, and the touch is what drives the pointer then. A repeated down while
    // held, or an up while not held, changes nothing.
    void onPointerDown(glm::vec2 position);
    void onPointerMove(glm::vec2 position);
    void onPointerUp(glm::vec2 position);

    // Touches, by the backend's finger id.
    // The first touch to go down while nothing holds the pointer presses it; while several touches
    // are down the pointer follows the oldest of them, so lifting the first finger while another
    // stays down hands the pointer to that finger (position jumps, no release, no new press), and
    // the pointer is released when the last of them goes up. A touch that begins while the mouse
    // holds the pointer does not take it over.
    // A down for an id that is already down counts as a move of that touch. Two touches with
    // different ids at one point stay two touches: nothing is merged by position, so a reader that
    // divides by the distance between fingers must allow for 0. Moves and ups for an id that is not
    // down are ignored. A touch that goes down and up within one frame reads Began in that frame
    // and Ended at its up position in the next; the pointer still reports its press and release in
    // the first frame. Cancelling a touch ends it like an up that stays where the touch was, and
    // releases the pointer if the touch held it.
    void onTouchDown(std::int64_t id, glm::vec2 position);
    void onTouchMove(std::int64_t id, glm::vec2 position);
    void onTouchUp(std::int64_t id, glm::vec2 position);
    void onTouchCancel(std::int64_t id);

    // A down for a key already held (auto-repeat) changes nothing.
    void onKeyDown(Key key);
    void onKeyUp(Key key);

    // A tilt sensor's reading; from the first one on, the virtual tilt is off.
    void setAcceleration(glm::vec3 acceleration);

    // Slot 0..3's left stick, each axis -1..1 with y up; values beyond are clamped.
    void onGamepadStick(int slot, glm::vec2 leftStick);

    // slot 0..3 is controller One..Four; other slots are ignored (only four controllers are tracked).
    void onGamepadButtonDown(int slot, GamepadButton button);
    void onGamepadButtonUp(int slot, GamepadButton button);
    // A controller went away: every button it held goes up this frame and its stick rests.
    void onGamepadRemoved(int slot);

    // Sizes below 1 pixel log an error and keep the previous size.
    void setScreenSize(int width, int height);

private:
    // Pressed / held / released of a set of buttons.
    template <std::size_t N> class Buttons {
    public:
        void press(std::size_t i);
        void release(std::size_t i);
        void releaseAll();
        void clearEdges();
        // Indices outside the set read false and are ignored when fed.
        bool down(std::size_t i) const { return i < N && down_[i]; }
        bool held(std::size_t i) const { return i < N && (held_[i] || down_[i]); }
        bool up(std::size_t i) const { return i < N && up_[i]; }
        bool isDown(std::size_t i) const { return i < N && held_[i]; }
        bool down() const { return down(0); }
        bool held() const { return held(0); }
        bool up() const { return up(0); }

    private:
        std::bitset<N> held_, down_, up_;
    };

    struct TouchRecord {
        Touch touch;
        glm::vec2 frameStart{0.0f}; // position at the start of the frame, for the delta
        bool lifted = false;        // went up in the frame it began; reported next frame
        glm::vec2 liftPosition{0.0f};
        TouchPhase liftPhase = TouchPhase::Ended;
        bool live() const;
    };

    enum class PointerSource : std::uint8_t { None, Mouse, Touch };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t index(GamepadButton button) { return static_cast<std::size_t>(button); }
    TouchRecord* liveTouch(std::int64_t id);
    const TouchRecord* oldestLiveTouch() const;
    bool anyTouchDown() const { return oldestLiveTouch() != nullptr; }
    void moveTouch(TouchRecord& record, glm::vec2 position);
    void endTouch(TouchRecord& record, glm::vec2 position, TouchPhase phase);
    void pointerLeftTouch(glm::vec2 position);
    std::optional<Key> lookUpKey(std::string_view name) const;
    const Buttons<kGamepadButtonCount>* gamepad(int slot) const;
    template <typename Query> bool anyGamepad(GamepadIndex controller, Query query) const;
    glm::vec2 virtualTilt() const;
    void pressPointer(PointerSource source, glm::vec2 position);

    Buttons<1> pointer_;
    PointerSource pointerSource_ = PointerSource::None;
    glm::vec2 pointerPosition_{0.0f};
    glm::vec2 pointerDownPosition_{0.0f}; // where the held pointer went down (or was handed over)
    std::vector<TouchRecord> touches_;
    Buttons<kKeyCount> keys_;
    std::array<Buttons<kGamepadButtonCount>, kGamepadSlots> gamepads_;
    std::array<glm::vec2, kGamepadSlots> sticks_{};
    glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
    bool hasTiltSensor_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    mutable std::set<std::string, std::less<>> reportedKeyNames_;
};

} // namespace yb
