#pragma once
// The desktop backend on SDL2: a resizable window with an OpenGL 3.3 core context, the event
// pump that feeds yb::Input, game controllers, and the device services of Platform.
#include "engine/platform/platform.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace yb {

class Input;
class World;
struct Sdl2State;

class Picture;

struct WindowOptions {
    std::string title = "Yulebox";
    int width = 720; // pixels; 720 x 1280 is the phone-shaped portrait window
    int height = 1280;
    // A size of 0 x 0 fits the window to the display (see fitPortraitWindow).
    glm::ivec2 minimumSize{360, 480}; // how small the player may make a resizable window
    bool resizable = true;
    bool vsync = true;
    // A hidden window still has its GL context: offscreen rendering and screenshots use it.
    bool hidden = false;
};

// The first of the user's preferred languages as SDL reports it ("de", "en"; "en" when it does
// not say). Needs no window, so headless runs ask it too.
std::string preferredLanguage();

inline WindowOptions portraitWindow() {
    return {};
}
inline WindowOptions landscapeWindow() {
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    return o;
}

// The player's desktop window: the remembered size if there is one, else 0 x 0 (fit the display).
inline WindowOptions desktopWindow(glm::ivec2 remembered) {
    WindowOptions o;
    o.width = remembered.x;
    o.height = remembered.y;
    return o;
}

// A phone-shaped window on a display with the given usable area: 80 % of its height, 9:16,
// never wider than the display and never under the minimum size.
glm::ivec2 fitPortraitWindow(glm::ivec2 usable, glm::ivec2 minimum);

// A hidden window of the given drawable size: a GL context for offscreen rendering.
inline WindowOptions hiddenWindow(int width, int height) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    o.vsync = false;
    o.hidden = true;
    return o;
}

class Sdl2Platform final : public Platform {
public:
    Sdl2Platform();
    ~Sdl2Platform() override;

    std::string_view name() const override { return "sdl2"; }
    void openUrl(std::string_view url) override;
    std::string deviceLanguage() const override;
    void setSleepTimeout(SleepTimeout timeout) override;

    // Opens the window and makes its GL context current on this thread. Without a display (or
    // without GL 3.3) it logs why, points to --headless and returns false.
    bool openWindow(const WindowOptions& options);
    // The title bar's and the task bar's picture.
    void setIcon(const Picture& picture);
    // F11 and Alt+Enter switch between the window and the whole display (the pump does it).
    void toggleFullscreen();
    bool isFullscreen() const;
    // The window's size in screen units when it is not fullscreen: what the next start reopens.
    glm::ivec2 windowedSize() const;
    void closeWindow();
    bool hasWindow() const;
    // The drawable area in pixels (larger than the window size on high-density screens).
    glm::ivec2 drawableSize() const;

    // Starts the input frame and feeds it every pending event: mouse (not the copies SDL makes
    // of touches), touches, keys, controllers, arrow keys / d-pad / left stick as tilt, window
    // size, background and quit.
    void pumpEvents(Input& input);
    void swapBuffers();

    // The open window and its GL context (null while closed), for code that draws on it
    // directly (the debug GUI). Valid until closeWindow().
    SDL_Window* window() const;
    void* glContext() const;
    // Sees every event before the input model; an event it answers true for is not fed to the
    // input (the debug GUI keeps presses on its buttons). An empty filter removes it.
    using EventFilter = std::function<bool(const SDL_Event&)>;
    void setEventFilter(EventFilter filter) { m_eventFilter = std::move(filter); }

private:
    std::unique_ptr<Sdl2State> m;
    EventFilter m_eventFilter;
};

// One frame of a windowed run: events into the world's Input, perFrame (if given), world.frame(dt)
// with the real time since the last step, which renders, then the buffer swap.
class FrameStep {
public:
    FrameStep(World& world, Sdl2Platform& platform, std::function<void()> perFrame = {});
    // Runs one frame; false (and no frame) once a quit was asked for.
    bool operator()();

private:
    World& m_world;
    Sdl2Platform& m_platform;
    std::function<void()> m_perFrame;
    std::uint64_t m_last;
};

// Opens a window (installing an Sdl2Platform as the world's Platform if it has none of that
// kind; an open one is kept), then runs frame steps until quit and then `finish` (if given).
// Returns the process exit status: 0 after a quit, 1 when no window could be opened. In the
// browser the page's animation frames run the steps: this returns as soon as they are set up, so
// the world and whatever `finish` uses must live on the heap, not in the caller's frame.
int runWindowed(World& world, const WindowOptions& options, std::function<void()> perFrame = {},
                std::function<void()> finish = {});

} // namespace yb
