#include "app/runner.h"

#include "engine/core.h"
#include "engine/store/store.h"

#include <SDL.h>
#include <cctype>
#include <filesystem>
#include <fmt/format.h>

namespace yb {
namespace {

constexpr const char* kStoreFileName = "yulebox.db";

// The first of the user's preferred languages, lower case ("de", "en"); "en" if unknown.
std::string deviceLanguage() {
    std::string language = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) language = locales[0].language;
        SDL_free(locales);
    }
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language;
}

void configureDevice(World& world, const Options& options) {
    if (options.seed) world.random().seed(static_cast<std::uint32_t>(*options.seed));
    if (options.clock) world.service<DeviceClock>().fix(static_cast<double>(*options.clock));
    world.service<DeviceInfo>().language = options.lang.empty() ? deviceLanguage() : options.lang;
    const std::string storeFile = storeFilePath(options);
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
        logError(fmt::format("no folder for the save data ({}); scores are kept until the game ends", SDL_GetError()));
        return {};
    }
    std::string path = (std::filesystem::path(folder) / kStoreFileName).string();
    SDL_free(folder);
    return path;
}

std::string prepareWorld(World& world, const Options& options, const GameHooks& game, RunMode mode) {
    configureDevice(world, options);
    if (game.setUp) game.setUp(world, mode);
    return startScene(world, options);
}

} // namespace yb
