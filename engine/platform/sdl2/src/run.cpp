/*
 * Runs the game as a loop of frames over an SDL2 window. runWindowed finds or installs the
 * platform, opens the window and hands a FrameStep to run, which calls it until it returns false
 * and then calls finish. Natively run blocks until then; in a browser it returns at once and the
 * page drives the frames.
 */
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/sdl2.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace yb {
namespace {

struct FrameLoop {
    FrameStep step;
    std::function<void()> finish;
};

void end(FrameLoop& loop) {
    if (loop.finish) loop.finish();
}

#ifdef __EMSCRIPTEN__
// The browser calls this once per animation frame; the loop lives until the quit.
void browserFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    if (loop->step()) return;
    emscripten_cancel_main_loop();
    end(*loop);
    delete loop;
}

void run(FrameLoop loop) {
    // The false makes this call return at once, so the loop has to live on the heap, and
    // browserFrame deletes it after the quit.
    emscripten_set_main_loop_arg(browserFrame, new FrameLoop(std::move(loop)), 0, false);
}
#else
void run(FrameLoop loop) {
    while (loop.step()) {
    }
    end(loop);
}
#endif

} // namespace

FrameStep::FrameStep(World& world, Sdl2Platform& platform, std::function<void()> perFrame)
    : m_world(world), m_platform(platform), m_perFrame(std::move(perFrame)), m_last(SDL_GetPerformanceCounter()) {}

bool FrameStep::operator()() {
    if (m_platform.quitRequested()) return false;
    m_platform.pumpEvents(m_world.service<Input>());
    // Checked again because the pump itself may have received the quit; no further frame is then
    // run.
    if (m_platform.quitRequested()) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto dt = static_cast<float>((now - m_last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    m_last = now;
    // Runs after input is pumped and before the world's frame, which therefore sees its changes.
    if (m_perFrame) m_perFrame();
    m_world.frame(dt);
    m_platform.swapBuffers();
    return true;
}

int runWindowed(World& world, const WindowOptions& options, std::function<void()> perFrame,
                std::function<void()> finish) {
    auto* platform = dynamic_cast<Sdl2Platform*>(world.findService<Platform>());
    if (!platform) {
        auto owned = std::make_unique<Sdl2Platform>();
        // The pointer is taken before ownership moves to the world.
        platform = owned.get();
        world.setService<Platform>(std::move(owned));
    }
    if (!platform->openWindow(options)) return 1;
    run({FrameStep(world, *platform, std::move(perFrame)), std::move(finish)});
    return 0;
}

} // namespace yb
