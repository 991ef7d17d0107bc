#pragma once
// The world the game itself sets up (every component type, its data folders and templates),
// made once per process: scene and template files are fuzzed against what the game really reads.
#include "app/game.h"
#include "engine/core.h"

#include <memory>
#include <vector>

namespace yb::fuzz {

inline World& gameWorld() {
    static World* world = [] {
        auto* w = new World(); // lives for the whole process, as the game's does
        yuleboxGame().setUp(*w, RunMode::Headless);
        return w;
    }();
    return *world;
}

// Destroys every root object (at once, outside a frame), so that each input starts from an empty
// scene.
inline void clearScene(World& world) {
    for (auto& root : std::vector<std::shared_ptr<SceneObject>>(world.roots()))
        world.destroy(*root);
}

} // namespace yb::fuzz
