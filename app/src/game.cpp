#include "app/game.h"

#include "app/script.h"

#include "engine/anim/register.h"
#include "engine/audio/backend.h"
#include "engine/audio/clip.h"
#include "engine/audio/register.h"
#include "engine/core.h"
#include "engine/data/file_scenes.h"
#include "engine/data/resources.h"
#include "engine/particles/register.h"
#include "engine/services/adverts.h"
#include "engine/ui/register.h"
#include "gamemode/register.h"
#include "shell/register.h"
#include "toolkit/register.h"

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
    registerParticleComponents();
    registerAnimComponents();
    registerUiComponents();
    registerToolkitComponents();
    registerShellComponents();
    registerGameModeComponents();
}

std::vector<std::filesystem::path> dataRoots() {
    std::vector<std::filesystem::path> roots;
    if (const char* extra = std::getenv(kDataPathVariable)) {
        std::stringstream list(extra);
        for (std::string folder; std::getline(list, folder, ':');)
            if (!folder.empty()) roots.emplace_back(folder);
    }
    for (auto& root : Resources::defaultRoots())
        roots.push_back(root);
    return roots;
}

void addAudioClips(Resources& resources) {
    resources.addLoader({typeid(AudioClip), "AudioClip", {".wav", ".ogg"},
                         [](const LoadRequest& request, std::string& error) -> std::shared_ptr<Resource> {
                             auto clip = loadClip(request.file.string());
                             if (!clip) error = request.label + ": not a playable sound";
                             return clip;
                         }});
}

void setUpWorld(World& world) {
    registerGameComponents();
    auto& resources = world.service<Resources>();
    resources.setRoots(dataRoots());
    addAudioClips(resources);
    world.setSceneSource(std::make_unique<FileScenes>(resources));
    // The runner has no sound device; positions still move with the frames.
    world.setService(openAudio(world, true));
    // Adverts answer as the input script says.
    world.setService(std::make_unique<AdService>(AdMode::Scripted));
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
