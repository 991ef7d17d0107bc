#include "app/runner.h"

#include "engine/core.h"
#include "engine/data/resources.h"
#include "engine/platform/sdl2.h"
#include "engine/passes/passes.h"
#include "engine/render/renderer.h"
#include "engine/store/store.h"

namespace yb {
namespace {

// The window's last size, so the next start opens as the player left it.
constexpr const char* kWidthKey = "WINDOW_WIDTH";
constexpr const char* kHeightKey = "WINDOW_HEIGHT";

glm::ivec2 rememberedSize(const Store& store) {
    return {store.getInt(kWidthKey), store.getInt(kHeightKey)};
}

void rememberSize(Store& store, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    store.setInt(kWidthKey, size.x);
    store.setInt(kHeightKey, size.y);
}

// What a windowed run owns. It lives on the heap because in the browser the run outlives the call
// that starts it. The renderer is destroyed before the world, whose platform holds the GL context.
struct WindowRun {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Renderer> renderer;
};

} // namespace

int runWindow(const Options& options, const GameHooks& game) {
    auto run = std::make_shared<WindowRun>();
    World& world = *run->world;
    auto owned = std::make_unique<Sdl2Platform>();
    Sdl2Platform& platform = *owned;
    world.setService<Platform>(std::move(owned));

    // The world comes first: the store knows the size the window had last time.
    const std::string scene = prepareWorld(world, options, game, RunMode::Window);
    if (scene.empty()) return 1;
    const WindowOptions window = desktopWindow(rememberedSize(world.service<Store>()));
    if (!platform.openWindow(window)) return 1;
    if (auto icon = world.service<Resources>().load<Picture>("logo/icon")) platform.setIcon(*icon);

    run->renderer = Renderer::create();
    if (!run->renderer) return 1;
    attachRenderPasses(world, *run->renderer, &platform);
    world.loadScene(scene);
    return runWindowed(world, window, {}, [run, &platform] {
        rememberSize(run->world->service<Store>(), platform.windowedSize());
        // The renderer goes while the window (a world service) keeps its GL context current.
        detachRenderPasses(*run->world, *run->renderer);
        run->renderer.reset();
    });
}

} // namespace yb
