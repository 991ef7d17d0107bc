/*
 * Implements the SDL2 platform: video start-up, the window with its OpenGL context, fullscreen,
 * and the per-frame event pump. openWindow starts video once, and closeWindow leaves it running so
 * that a window can be opened again; the destructor shuts it down. pumpEvents drains SDL's queue
 * through the event filter, the fullscreen shortcut and feedEvent, then derives the background
 * state, the sticks and the screen size from what the events left behind. Sdl2State holds the
 * handles and flags these steps share.
 */
#include "impl.h"

#include "engine/core/log.h"
#include "engine/core/resource.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace yb {
namespace {

// A null driver, meaning video is not running, counts as displayless too.
bool isDisplayless(const char* driver) {
    const std::string_view d = driver ? driver : "";
    return d.empty() || d == "offscreen" || d == "dummy" || d == "evdev";
}

void setGlAttributes() {
#ifdef __EMSCRIPTEN__
    // A browser offers WebGL 2, which is OpenGL ES 3.0; a desktop core profile request fails there.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void applySleepTimeout(SleepTimeout t) {
    if (t == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Starts SDL's video. A hidden window may fall back to the offscreen driver (EGL on Mesa),
// which needs no display at all; a visible one needs a real display.
bool startVideo(bool hidden) {
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
    if (up && !isDisplayless(SDL_GetCurrentVideoDriver())) return true;
    if (!hidden) {
        // Built before the shutdown below, after which SDL no longer names a current driver. When
        // start-up succeeded there is no error to quote, so the driver's name serves as the
        // reason.
        const std::string why =
            up ? std::string("video driver ") + SDL_GetCurrentVideoDriver() : SDL_GetError();
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        logError("No display to open a window on (" + why + "); run with --headless to play without one");
        return false;
    }
    if (up && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") return true;
    // SDL reads the driver hint only while starting video, so a running driver of another kind has
    // to stop first.
    if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool offscreen = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER); // later visible windows look for a display again
    if (offscreen) return true;
    logError(std::string("Cannot start offscreen video: ") + SDL_GetError());
    return false;
}

// What a 0 x 0 request opens: a phone shape that fits the main display.
glm::ivec2 requestedSize(const WindowOptions& options) {
    // Both sides must be positive: a request for 800 x 0 is treated like 0 x 0.
    if (options.width > 0 && options.height > 0) return {options.width, options.height};
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {720, 1280};
    return fitPortraitWindow({usable.w, usable.h}, options.minimumSize);
}

bool isFullscreenKey(const SDL_Event& e) {
    // Repeats are ignored, or holding the key down would keep switching back and forth.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

} // namespace

// Takes 80% of the usable height at 9:16 and narrows to the usable width if needed. 1920 x 1080
// gives 486 x 864; 400 x 1000 first gives 450 x 800, which is too wide, and ends as 400 x 711. The
// minimum is applied last and per side, so it can break the ratio or exceed the usable area.
glm::ivec2 fitPortraitWindow(glm::ivec2 usable, glm::ivec2 minimum) {
    int height = static_cast<int>(std::lround(usable.y * 0.8));
    int width = height * 9 / 16;
    if (width > usable.x) {
        width = usable.x;
        height = width * 16 / 9;
    }
    return {std::max(width, minimum.x), std::max(height, minimum.y)};
}

// Zero without a window, which mousePixels and pumpEvents rely on to detect that case.
glm::ivec2 Sdl2State::drawableSize() const {
    glm::ivec2 s{0};
    if (window) SDL_GL_GetDrawableSize(window, &s.x, &s.y);
    return s;
}

glm::ivec2 Sdl2State::windowSize() const {
    glm::ivec2 s{0};
    if (window) SDL_GetWindowSize(window, &s.x, &s.y);
    return s;
}

// Instance ids stay with a controller while it is connected, unlike device indices, so they are
// what later events are matched by. Returns -1 when no open controller has the id.
int Sdl2State::slotOf(SDL_JoystickID id) const {
    for (int i = 0; i < kControllerSlots; ++i)
        if (controllers[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == id)
            return i;
    return -1;
}

Sdl2Platform::Sdl2Platform() : m(std::make_unique<Sdl2State>()) {}

Sdl2Platform::~Sdl2Platform() {
    // Controllers, context and window have to go before the subsystems they belong to.
    closeWindow();
    if (m->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Sdl2Platform::openWindow(const WindowOptions& options) {
    // With a window already open the new options are ignored.
    if (m->window) return true;
    if (!m->videoUp && !startVideo(options.hidden)) return false;
    // Set before anything else can fail, so a retry does not start video twice and the destructor
    // still shuts it down.
    m->videoUp = true;
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    setGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    const glm::ivec2 size = requestedSize(options);
    m->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.x, size.y, flags);
    if (!m->window) {
        logError(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
#ifndef __EMSCRIPTEN__
    // In a browser the page sizes the canvas to the screen, and a phone's may be smaller.
    if (options.resizable) SDL_SetWindowMinimumSize(m->window, options.minimumSize.x, options.minimumSize.y);
#endif
    m->context = SDL_GL_CreateContext(m->window);
    if (!m->context) {
        logError(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        // Leaving the window in place would make the next openWindow return true without a
        // context.
        closeWindow();
        return false;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made this one.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // A timeout chosen before video was up has only been stored, and takes effect here.
    applySleepTimeout(m_sleepTimeout);
    return true;
}

// Works from any partly opened state, since each handle is checked and then reset to null; a
// second call does nothing.
void Sdl2Platform::closeWindow() {
    for (auto*& c : m->controllers) {
        if (c) SDL_GameControllerClose(c);
        c = nullptr;
    }
    if (m->context) SDL_GL_DeleteContext(m->context);
    if (m->window) SDL_DestroyWindow(m->window);
    m->context = nullptr;
    m->window = nullptr;
}

void Sdl2Platform::setIcon(const Picture& picture) {
    if (!m->window || picture.width <= 0 || picture.height <= 0) return;
    // SDL only reads the pixels while setting the icon, so borrowing them is enough.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels().data()), picture.width, picture.height, 32, picture.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError(std::string("Cannot set the window's icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m->window, surface);
    SDL_FreeSurface(surface);
}

void Sdl2Platform::toggleFullscreen() {
    if (!m->window) return;
    const bool fullscreen = isFullscreen();
    // Saved before the switch, because in fullscreen the window reports the desktop's size.
    if (!fullscreen) m->windowedSize = m->windowSize();
    if (SDL_SetWindowFullscreen(m->window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logError(std::string("Cannot switch fullscreen: ") + SDL_GetError());
}

bool Sdl2Platform::isFullscreen() const {
    return m->window && (SDL_GetWindowFlags(m->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

glm::ivec2 Sdl2Platform::windowedSize() const {
    return isFullscreen() ? m->windowedSize : m->windowSize();
}

bool Sdl2Platform::hasWindow() const {
    return m->window != nullptr;
}

glm::ivec2 Sdl2Platform::drawableSize() const {
    return m->drawableSize();
}

SDL_Window* Sdl2Platform::window() const {
    return m->window;
}
void* Sdl2Platform::glContext() const {
    return m->context;
}

void Sdl2Platform::swapBuffers() {
    if (m->window) SDL_GL_SwapWindow(m->window);
}

void Sdl2Platform::openUrl(std::string_view url) {
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string u(url);
    if (SDL_OpenURL(u.c_str()) != 0) logError("Cannot open URL " + u + ": " + SDL_GetError());
}

std::string preferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string language = "en";
    // SDL may return null when it cannot tell, and the list ends with an entry whose language is
    // null; both cases keep "en".
    if (locales && locales[0].language) language = languageFromLocale(locales[0].language);
    SDL_free(locales);
    return language;
}

std::string Sdl2Platform::deviceLanguage() const {
    return preferredLanguage();
}

void Sdl2Platform::setSleepTimeout(SleepTimeout timeout) {
    m_sleepTimeout = timeout;
    if (m->videoUp) applySleepTimeout(timeout);
}

void Sdl2Platform::pumpEvents(Input& input) {
    // Opens the input's frame before any event of that frame is fed in.
    input.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit();
        // An event the filter claims goes no further, so a claimed window event does not change
        // the minimized or focus flags either. A quit has already been noted by then.
        if (m_eventFilter && m_eventFilter(e)) continue;
        if (isFullscreenKey(e)) {
            toggleFullscreen();
            continue;
        }
        feedEvent(e, input, *m);
    }
    // Evaluated once after the queue is empty, so focus lost and regained within one pump tells
    // the listeners nothing.
    changeBackground(m->minimized || m->focusLost || m->mobileBackground);
    feedSticks(input, *m);
    const glm::ivec2 size = m->drawableSize();
    // A zero size, as without a window, leaves the input's last screen size in place.
    if (size.x > 0 && size.y > 0) input.setScreenSize(size.x, size.y);
}

} // namespace yb
