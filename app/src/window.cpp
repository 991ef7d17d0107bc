#include "app/runner.h"

#include "engine/core.h"
#include "engine/platform/sdl2.h"
#include "engine/passes/passes.h"
#include "engine/render/renderer.h"

namespace yb {

int runWindow(const Options& options, const GameHooks& game) {
    World world;
    auto owned = std::make_unique<Sdl2Platform>();
    Sdl2Platform& platform = *owned;
    world.setService<Platform>(std::move(owned));
    if (!platform.openWindow(portraitWindow())) return 1;

    const std::string scene = prepareWorld(world, options, game, RunMode::Window);
    if (scene.empty()) return 1;
    auto renderer = Renderer::create();
    if (!renderer) return 1;
    attachRenderPasses(world, *renderer, &platform);
    world.loadScene(scene);
    const int status = runWindowed(world, portraitWindow());
    // The renderer goes while the window (a world service) keeps its GL context current.
    detachRenderPasses(world, *renderer);
    return status;
}

} // namespace yb
