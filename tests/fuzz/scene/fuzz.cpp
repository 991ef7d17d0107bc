// Scene files as the game reads them: built against every component type of the game and its
// templates, then torn down. Every root it returns is a real object.
#include "fuzz/fuzz_support.h"
#include "fuzz/game_world.h"

#include "engine/data/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    World& world = fuzz::gameWorld();
    for (SceneObject* root : buildScene(world, "scenes/fuzz.json", fuzz::textOf(data, size)))
        fuzz::require(root != nullptr, "a built scene has no empty roots");
    fuzz::clearScene(world);
    return 0;
}
