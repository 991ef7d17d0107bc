#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/sdl2.h"

#include <SDL2/SDL.h>

namespace yb {

int runWindowed(World& world, const WindowOptions& options, std::function<void()> perFrame) {
    auto* platform = dynamic_cast<Sdl2Platform*>(world.findService<Platform>());
    if (!platform) {
        auto owned = std::make_unique<Sdl2Platform>();
        platform = owned.get();
        world.setService<Platform>(std::move(owned));
    }
    if (!platform->openWindow(options)) return 1;
    Input& input = world.service<Input>();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!platform->quitRequested()) {
        platform->pumpEvents(input);
        if (platform->quitRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = static_cast<float>((now - last) / ticksPerSecond);
        last = now;
        if (perFrame) perFrame();
        world.frame(dt);
        platform->swapBuffers();
    }
    return 0;
}

} // namespace yb
