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

} // namespace

int runWindow(const Options& options, const GameHooks& game) {
    World world;
    auto owned = std::make_unique<Sdl2Platform>();
    Sdl2Platform& platform = *owned;
    world.setService<Platform>(std::move(owned));

    // The world comes first: the store knows the size the window had last time.
    const std::string scene = prepareWorld(world, options, game, RunMode::Window);
    if (scene.empty()) return 1;
    Store& store = world.service<Store>();
    const WindowOptions window = desktopWindow(rememberedSize(store));
    if (!platform.openWindow(window)) return 1;
    if (auto icon = world.service<Resources>().load<Picture>("logo/icon")) platform.setIcon(*icon);

    auto renderer = Renderer::create();
    if (!renderer) return 1;
    attachRenderPasses(world, *renderer, &platform);
    world.loadScene(scene);
    const int status = runWindowed(world, window);
    rememberSize(store, platform.windowedSize());
    // The renderer goes while the window (a world service) keeps its GL context current.
    detachRenderPasses(world, *renderer);
    return status;
}

} // namespace yb
