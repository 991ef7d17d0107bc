#include "impl.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

#include <string>

namespace yb {
namespace {

bool isDisplayless(const char* driver) {
    const std::string_view d = driver ? driver : "";
    return d.empty() || d == "offscreen" || d == "dummy" || d == "evdev";
}

void setGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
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
        const std::string why =
            up ? std::string("video driver ") + SDL_GetCurrentVideoDriver() : SDL_GetError();
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        logError("No display to open a window on (" + why + "); run with --headless to play without one");
        return false;
    }
    if (up && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") return true;
    if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool offscreen = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER); // later visible windows look for a display again
    if (offscreen) return true;
    logError(std::string("Cannot start offscreen video: ") + SDL_GetError());
    return false;
}

} // namespace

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

int Sdl2State::slotOf(SDL_JoystickID id) const {
    for (int i = 0; i < kControllerSlots; ++i)
        if (controllers[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == id)
            return i;
    return -1;
}

Sdl2Platform::Sdl2Platform() : m(std::make_unique<Sdl2State>()) {}

Sdl2Platform::~Sdl2Platform() {
    closeWindow();
    if (m->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool Sdl2Platform::openWindow(const WindowOptions& options) {
    if (m->window) return true;
    if (!m->videoUp && !startVideo(options.hidden)) return false;
    m->videoUp = true;
    setGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    m->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags);
    if (!m->window) {
        logError(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    m->context = SDL_GL_CreateContext(m->window);
    if (!m->context) {
        logError(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        closeWindow();
        return false;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    applySleepTimeout(m_sleepTimeout);
    return true;
}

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
    const std::string u(url);
    if (SDL_OpenURL(u.c_str()) != 0) logError("Cannot open URL " + u + ": " + SDL_GetError());
}

std::string preferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string language = "en";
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
    input.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit();
        if (m_eventFilter && m_eventFilter(e)) continue;
        feedEvent(e, input, *m);
    }
    changeBackground(m->minimized || m->focusLost || m->mobileBackground);
    feedSticks(input, *m);
    const glm::ivec2 size = m->drawableSize();
    if (size.x > 0 && size.y > 0) input.setScreenSize(size.x, size.y);
}

} // namespace yb
