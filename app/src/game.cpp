#include "app/game.h"

#include "engine/anim/register.h"
#include "engine/core.h"
#include "engine/data/file_scenes.h"
#include "engine/data/resources.h"
#include "engine/particles/register.h"
#include "shell/register.h"
#include "toolkit/register.h"

#include <cstdlib>
#include <sstream>

namespace yb {
namespace {

void registerGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerParticleComponents();
    registerAnimComponents();
    registerToolkitComponents();
    registerShellComponents();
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

void setUpWorld(World& world) {
    registerGameComponents();
    auto& resources = world.service<Resources>();
    resources.setRoots(dataRoots());
    world.setSceneSource(std::make_unique<FileScenes>(resources));
}

} // namespace

GameHooks yuleboxGame() {
    GameHooks game;
    game.setUp = setUpWorld;
    return game;
}

} // namespace yb
