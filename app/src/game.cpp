#include "app/game.h"

#include "app/minigames.h"
#include "app/script.h"

#include "calendar/date_time_helper.h"
#include "calendar/register.h"

#include "engine/anim/register.h"
#include "engine/audio/backend.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio/register.h"
#include "engine/core.h"
#include "engine/data/file_scenes.h"
#include "engine/data/resources.h"
#include "engine/particles/register.h"
#include "engine/platform/platform.h"
#include "engine/physics/physics.h"
#include "engine/render/register.h"
#include "engine/services/adverts.h"
#include "engine/services/link.h"
#include "engine/text/font.h"
#include "engine/ui/register.h"
#include "gamemode/register.h"
#include "leaderboard/register.h"
#include "menus/register.h"
#include "shell/register.h"
#include "toolkit/register.h"

#include <SDL.h>
#include <cstdlib>
#include <span>
#include <sstream>

namespace yb {
namespace {

void registerGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAudioComponents();
    registerPhysicsComponents();
    registerRenderComponents();
    registerParticleComponents();
    registerAnimComponents();
    registerUiComponents();
    registerToolkitComponents();
    registerShellComponents();
    registerGameModeComponents();
    registerCalendarComponents();
    registerMenuComponents();
    registerLeaderboardComponents();
    registerMinigameComponents();
}

// An installed game keeps its data beside it: <prefix>/bin/yulebox, the checked-in data in
// <prefix>/share/yulebox/data and what the build made in <prefix>/share/yulebox/built (two roots,
// as in a build: each has its own scene list).
std::vector<std::filesystem::path> installedRoots() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path share = (std::filesystem::path(base) / ".." / "share" / "yulebox").lexically_normal();
    SDL_free(base);
    std::vector<std::filesystem::path> roots;
    for (const char* folder : {"data", "built"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(share / folder, ec)) roots.push_back(share / folder);
    }
    return roots;
}

std::vector<std::filesystem::path> dataRoots() {
    std::vector<std::filesystem::path> roots;
    if (const char* extra = std::getenv(kDataPathVariable)) {
        std::stringstream list(extra);
        for (std::string folder; std::getline(list, folder, ':');)
            if (!folder.empty()) roots.emplace_back(folder);
    }
    if (auto installed = installedRoots(); !installed.empty()) {
        roots.insert(roots.end(), installed.begin(), installed.end());
        return roots;
    }
    // Run from its build: the checkout and the build folder.
    for (auto& root : Resources::defaultRoots())
        roots.push_back(root);
    return roots;
}

// The fonts the build copied in ride in each root's resources, as its pictures and sounds do.
std::vector<std::filesystem::path> fontFoldersIn(const std::vector<std::filesystem::path>& roots) {
    std::vector<std::filesystem::path> folders;
    for (const auto& root : roots) folders.push_back(root / "resources" / "fonts");
    return folders;
}

void setUpWorld(World& world, RunMode mode) {
    registerGameComponents();
    const auto roots = dataRoots();
    setFontFolders(fontFoldersIn(roots));
    auto& resources = world.service<Resources>();
    resources.setRoots(roots);
    addClipLoader(resources);
    world.setSceneSource(std::make_unique<FileScenes>(resources));
    const bool headless = mode == RunMode::Headless;
    // Headless runs have no sound device; positions still move with the frames.
    world.setService(openAudio(world, headless));
    // Headless, adverts answer as the input script says; in a window the house card shows.
    world.setService(std::make_unique<AdService>(headless ? AdMode::Scripted : AdMode::House));
    if (!headless) world.service<LinkOpener>().setHandler([&world](const std::string& url) {
        if (auto* platform = world.findService<Platform>()) platform->openUrl(url);
    });
    // No web time host is built in: without the setting nothing is ever fetched.
    const char* webTimeHost = std::getenv(kWebTimeHostVariable);
    DateTimeHelper::setWebTimeHost(webTimeHost ? webTimeHost : "");
}

AdResult toAdResult(script::AdOutcome outcome) {
    switch (outcome) {
    case script::AdOutcome::Completed: return AdResult::Completed;
    case script::AdOutcome::Skipped: return AdResult::Skipped;
    case script::AdOutcome::Failed: break;
    }
    return AdResult::Failed;
}

} // namespace

GameHooks yuleboxGame() {
    GameHooks game;
    game.setUp = setUpWorld;
    game.adReady = [](World& world, const script::AdReady&) { world.service<AdService>().scriptReady(); };
    game.adResult = [](World& world, const script::AdResult& e) {
        world.service<AdService>().scriptResult(toAdResult(e.outcome));
    };
    return game;
}

} // namespace yb
