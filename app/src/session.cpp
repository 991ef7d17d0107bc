/*
 * Prepares a world for its first scene and works out where saves live. prepareWorld applies the
 * options and puts the store in the world first, so the game's own setUp hook already finds the
 * store there, and it picks the scene last. It returns just the scene's name: loading it is the
 * caller's job, and an empty name means there is nothing to load.
 */
#include "app/runner.h"

#include "engine/core.h"
#include "engine/platform/platform.h"
#include "engine/store/store.h"

#include <SDL.h>
#include <filesystem>
#include <fmt/format.h>

namespace yb {
namespace {

constexpr const char* kStoreFileName = "yulebox.db";

void configureDevice(World& world, const Options& options) {
    if (options.seed) world.random().seed(static_cast<std::uint32_t>(*options.seed));
    if (options.clock) world.service<DeviceClock>().fix(static_cast<double>(*options.clock));
    const Platform* platform = world.findService<Platform>();
    // Either the option or the platform decides: with a language given, applyDeviceInfo is not
    // called at all.
    if (!options.lang.empty())
        world.service<DeviceInfo>().language = options.lang;
    else if (platform)
        applyDeviceInfo(world, *platform);
    const std::string storeFile = storeFilePath(options);
    // An empty path is the signal for a store in memory.
    world.setService(storeFile.empty() ? Store::openInMemory() : Store::open(storeFile));
}

std::string startScene(World& world, const Options& options) {
    SceneSource* source = world.sceneSource();
    if (!source) {
        logError("the game has no scenes");
        return {};
    }
    if (options.scene.empty()) {
        auto names = source->names();
        if (names.empty()) logError("the build's scene list is empty");
        return names.empty() ? std::string() : names.front();
    }
    if (!source->has(options.scene)) {
        logError(fmt::format("scene '{}' does not exist", options.scene));
        return {};
    }
    return options.scene;
}

} // namespace

std::string storeFilePath(const Options& options) {
    if (!options.dataDir.empty()) return (std::filesystem::path(options.dataDir) / kStoreFileName).string();
    char* folder = SDL_GetPrefPath("Brindlecove", "Yulebox");
    if (!folder) {
        logError(fmt::format("no folder for the save data ({}); scores are kept until the game ends",
                             SDL_GetError()));
        return {};
    }
    std::string path = (std::filesystem::path(folder) / kStoreFileName).string();
    // SDL hands over the string, so it is freed here, after path has taken its copy.
    SDL_free(folder);
    return path;
}

std::string prepareWorld(World& world, const Options& options, const GameHooks& game, RunMode mode) {
    configureDevice(world, options);
    if (game.setUp) game.setUp(world, mode);
    return startScene(world, options);
}

} // namespace yb
