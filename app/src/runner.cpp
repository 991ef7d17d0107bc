#include "app/runner.h"

#include "app/script.h"
#include "script_player.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/store/store.h"

#include <SDL.h>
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
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language;
}

void configureDevice(World& world, const Options& options) {
    if (options.seed) world.random().seed(static_cast<std::uint32_t>(*options.seed));
    if (options.clock) world.service<DeviceClock>().fix(static_cast<double>(*options.clock));
    world.service<DeviceInfo>().language = options.lang.empty() ? deviceLanguage() : options.lang;
    const std::string storeFile = storeFilePath(options);
    world.setService(storeFile.empty() ? Store::openInMemory() : Store::open(storeFile));
}

bool loadScript(const Options& options, ScriptResult& script) {
    if (options.inputFile.empty()) return true;
    script = loadScriptFile(options.inputFile);
    for (const auto& e : script.errors)
        logError(fmt::format("{}:{}: {}", options.inputFile, e.line, e.message));
    return script.ok();
}

// The named scene, or the build's first one; empty (after an error line) if there is none.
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
    SDL_free(folder);
    return path;
}

int runHeadless(const Options& options, const GameHooks& game) {
    ScriptResult script;
    if (!loadScript(options, script)) return 2;

    World world;
    configureDevice(world, options);
    if (game.setUp) game.setUp(world);
    const std::string scene = startScene(world, options);
    if (scene.empty()) return 1;
    world.loadScene(scene);

    auto& input = world.service<Input>();
    auto& clock = world.service<DeviceClock>();
    const auto limit = frameLimit(options);
    const float dt = static_cast<float>(options.dt);
    ScriptPlayer player(world, game);
    for (std::int64_t frame = 0; !limit || frame < *limit; ++frame) {
        input.beginFrame();
        player.deliver(eventsForFrame(script.events, frame, options.dt));
        world.frame(dt);
        clock.advance(options.dt);
        if (!options.screenshotFile.empty() && frame + 1 == options.atFrame) {
            if (!game.screenshot)
                logError("screenshot: this build cannot draw");
            else
                game.screenshot(world, options.screenshotFile);
        }
        if (player.quitRequested()) break;
    }
    return 0;
}

} // namespace yb
