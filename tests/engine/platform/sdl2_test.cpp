// The desktop backend against a real SDL window (the test runs inside Xvfb): events pushed into
// SDL's queue must come out of the pump as the input model's pixels, keys, touches and buttons.
#include "engine/input/input.h"
#include "engine/platform/sdl2.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace yb {
namespace {

// Opens a real window for each test. Pushed events wait in SDL's queue until pumpEvents hands them
// to input, so the tests push, pump and then check.
class Sdl2 : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so no test runs without its window.
        if (!platform.openWindow(landscapeWindow())) GTEST_SKIP() << "no display to open a window on";
        platform.pumpEvents(input); // drain the window's own start-up events
    }
    // SDL copies the event into its queue, so passing a local one is fine. A result of 1 means
    // queued; 0 would mean an event filter dropped it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Coordinates are window pixels counted from the top, as SDL gives them. The default which
    // stands for an ordinary mouse, while SDL_TOUCH_MOUSEID marks a copy made from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // Positions run from 0 to 1 across the window, with y growing downwards.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Leaves the modifiers at zero, so combinations such as Alt+Enter have to be built by hand.
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }

    Sdl2Platform platform;
    Input input;
};

TEST_F(Sdl2, WindowsOfBothShapesGetTheContextTheShadersNeedAndReportTheirSize) {
    // The size reached input through the pump in SetUp, with no resize pushed by the test.
    EXPECT_EQ(input.screenWidth(), 1280);
    EXPECT_EQ(input.screenHeight(), 720);
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
#ifdef __EMSCRIPTEN__
    EXPECT_GE(major * 10 + minor, 30);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // Version 3.3 becomes 33, so major and minor are compared as one number.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
#endif

    // The same platform object has to open again after closing, and the next pump must replace the
    // old size in input.
    platform.closeWindow();
    ASSERT_TRUE(platform.openWindow(portraitWindow()));
    platform.pumpEvents(input);
    EXPECT_EQ(input.screenWidth(), 720);
    EXPECT_EQ(input.screenHeight(), 1280);
}

TEST_F(Sdl2, MouseBecomesThePointerWithTheOriginAtTheBottomLeft) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 20);
    platform.pumpEvents(input);
    EXPECT_TRUE(input.pointerPressed());
    // SDL's y is taken from the height: 720 - 20 = 700, and for the release 720 - 700 = 20.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 700));
    mouse(SDL_MOUSEBUTTONUP, 300, 700);
    platform.pumpEvents(input);
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(300, 20));
}

TEST_F(Sdl2, TouchesCountOnceAndIgnoreTheMouseCopiesSdlMakes) {
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    // The same spot as finger 7, since 0.5 * 1280 = 640 and 0.25 * 720 = 180. It must not become
    // another touch.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f);
    platform.pumpEvents(input);
    ASSERT_EQ(input.touchCount(), 2);
    // The y is turned over after scaling: 720 - 180 = 540. Finger 8, at the very bottom left,
    // lands on (0, 0).
    EXPECT_EQ(input.touch(0).position, glm::vec2(640, 540));
    EXPECT_EQ(input.touch(1).position, glm::vec2(0, 0));
    EXPECT_TRUE(input.pointerPressed());
    // With two fingers down the pointer stays with the first.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(640, 540));

    // Both fingers lift within one pump, and the pointer must still report its release.
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 8, 0.0f, 1.0f);
    mouse(SDL_MOUSEBUTTONUP, 640, 180, SDL_TOUCH_MOUSEID);
    platform.pumpEvents(input);
    EXPECT_TRUE(input.pointerReleased());
}

TEST_F(Sdl2, KeysAndArrowKeysAsTilt) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_LEFT);
    platform.pumpEvents(input);
    EXPECT_TRUE(input.backPressed());
    EXPECT_TRUE(input.keyDown(Key::Left));
    // Tilt is made from the arrow keys that are held, so Left alone gives a full -1 in x.
    const glm::vec3 a = input.acceleration();
    EXPECT_NEAR(a.x, -1.0f, 1e-6); // leaning fully left: no tilt sensor on a desktop
    EXPECT_NEAR(a.y, 0.0f, 1e-6);

    // Left is let go in the same pump that presses Up, so x must return to 0 while y rises.
    key(SDL_KEYUP, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_UP);
    platform.pumpEvents(input);
    EXPECT_NEAR(input.acceleration().x, 0.0f, 1e-6);
    EXPECT_GT(input.acceleration().y, 0.5f);
    key(SDL_KEYUP, SDLK_UP);
    platform.pumpEvents(input);
    // With no key held the vector points straight down the z axis, like a device lying flat.
    EXPECT_EQ(input.acceleration(), glm::vec3(0, 0, -1));
}

TEST_F(Sdl2, MinimisingGoesToTheBackgroundAndQuitIsHeard) {
    int changes = 0;
    platform.addPauseListener([&](bool) { ++changes; });
    window(SDL_WINDOWEVENT_MINIMIZED);
    platform.pumpEvents(input);
    EXPECT_TRUE(platform.inBackground());
    window(SDL_WINDOWEVENT_RESTORED);
    platform.pumpEvents(input);
    EXPECT_FALSE(platform.inBackground());
    // One call for going to the background and one for coming back.
    EXPECT_EQ(changes, 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    platform.pumpEvents(input);
    EXPECT_TRUE(platform.quitRequested());
}

TEST_F(Sdl2, ControllersFeedButtonsAndTheLeftStickAndDPadTilt) {
    // A virtual device with the full set of controller axes and buttons, so no hardware is needed.
    // The result is a device index, negative on failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    platform.pumpEvents(input); // the controller arrives
    // The test's own handle for setting the state; SDL counts the openings of a joystick, so
    // closing it later does not close one held elsewhere.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    // Virtual states are picked up when SDL updates its joysticks, which happens during the pump,
    // so nothing shows in input before that.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    platform.pumpEvents(input);
    EXPECT_TRUE(input.buttonDown(GamepadIndex::One, GamepadButton::A));
    // Any must also match the pad that took the first place.
    EXPECT_TRUE(input.buttonHeld(GamepadIndex::Any, GamepadButton::A));
    EXPECT_NEAR(input.acceleration().x, 1.0f, 1e-4);

    // The stick is centred before the D-pad is pressed, so the tilt in y can come from the D-pad
    // alone.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    platform.pumpEvents(input);
    EXPECT_TRUE(input.buttonHeld(GamepadIndex::One, GamepadButton::DPadUp));
    EXPECT_NEAR(input.acceleration().y, 1.0f, 1e-4);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    platform.pumpEvents(input); // removal lets go of every button
    // A was never released on the device; its release has to come from the removal.
    EXPECT_TRUE(input.buttonUp(GamepadIndex::One, GamepadButton::A));
}

TEST_F(Sdl2, DeviceLanguageAndScreenSleep) {
    const char* saved = std::getenv("LANGUAGE");
    setenv("LANGUAGE", "de_DE", 1);
    EXPECT_EQ(platform.deviceLanguage(), "de");
    // Changed between two calls on the same platform, so the language must be read afresh and not
    // remembered.
    setenv("LANGUAGE", "en_US", 1);
    EXPECT_EQ(platform.deviceLanguage(), "en");
    if (saved) setenv("LANGUAGE", saved, 1);
    else unsetenv("LANGUAGE");

    platform.setSleepTimeout(SleepTimeout::NeverSleep);
    // The sleep setting is carried out through SDL's screen saver switch: off for NeverSleep, on
    // again for SystemSetting.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    platform.setSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(Sdl2, F11AndAltEnterSwitchFullscreenAndTheWindowedSizeIsKept) {
    key(SDL_KEYDOWN, SDLK_F11);
    platform.pumpEvents(input);
    EXPECT_FALSE(input.keyDown(Key::F11)); // the window's key, not the game's
    // Some displays refuse fullscreen. The key check above still counts there, and the rest is
    // skipped.
    if (!platform.isFullscreen()) GTEST_SKIP() << "this display has no fullscreen";
    // While fullscreen, this must still give the size the window had before.
    EXPECT_EQ(platform.windowedSize(), glm::ivec2(1280, 720));

    SDL_Event altEnter{};
    altEnter.type = SDL_KEYDOWN;
    altEnter.key.keysym.sym = SDLK_RETURN;
    altEnter.key.keysym.mod = KMOD_LALT;
    push(altEnter);
    platform.pumpEvents(input);
    EXPECT_FALSE(platform.isFullscreen());
    EXPECT_FALSE(input.keyDown(Key::Return));
}

TEST_F(Sdl2, AnUnsizedWindowFitsTheDisplayAndHasAMinimumSize) {
    platform.closeWindow();
    // A size of zero leaves the choice to the platform, which must fit the window to the display.
    ASSERT_TRUE(platform.openWindow(desktopWindow({0, 0})));
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(platform.window(), &w, &h);
    // The expected size comes from the same function, so this checks that it is applied; its
    // arithmetic is checked in the next test.
    EXPECT_EQ(glm::ivec2(w, h), fitPortraitWindow({usable.w, usable.h}, {360, 480}));
    SDL_GetWindowMinimumSize(platform.window(), &w, &h);
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(360, 480));
}

TEST(Sdl2Window, FitsAPortraitShapeInsideTheDisplay) {
    // For 1920 x 1080 the height is 0.8 * 1080 = 864 and the width 864 * 9 / 16 = 486. At 600 x
    // 1600 the height of 1280 would need a width of 720, so the width stays 600 and the height is
    // 600 * 16 / 9, cut to 1066. At 800 x 400 the result would be 180 x 320, so the minimum
    // applies even though it is taller than the display.
    struct Case {
        glm::ivec2 usable, expected;
    } cases[] = {
        {{1920, 1080}, {486, 864}},  // 80 % of the height, 9:16
        {{2560, 1440}, {648, 1152}},
        {{600, 1600}, {600, 1066}},  // a tall narrow display: the width limits
        {{800, 400}, {360, 480}},    // tiny: the minimum wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPortraitWindow(c.usable, {360, 480}), c.expected) << c.usable.x << "x" << c.usable.y;
}

// Screenshots on machines with no display at all: a hidden window falls back to an offscreen
// GL context, a visible one says why it cannot open.
TEST(Sdl2Offscreen, HiddenWindowsNeedNoDisplay) {
    const char* display = std::getenv("DISPLAY");
    // Copied, because the pointer from getenv may no longer hold once the variable is removed.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    // Removed as well, or SDL could still find a display through Wayland.
    unsetenv("WAYLAND_DISPLAY");
    {
        // Its own block destroys this platform before the hidden one starts.
        Sdl2Platform visible;
        EXPECT_FALSE(visible.openWindow(landscapeWindow()));
    }
    {
        Sdl2Platform hidden;
        ASSERT_TRUE(hidden.openWindow(hiddenWindow(320, 200)));
        EXPECT_EQ(hidden.drawableSize(), glm::ivec2(320, 200));
    }
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace
} // namespace yb
