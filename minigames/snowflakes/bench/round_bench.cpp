// A player who keeps a finger on the window and drags it onto a flake still on the glass every
// frame, as a quick player wipes.
#include "minigames/snowflakes/snowflakes.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

const Transform* flakeOnTheGlass(World& world) {
    for (auto& root : world.roots()) {
        if (!root->getComponent<Spawnable>()) continue;
        const auto* collider = root->getComponentInChildren<BoxCollider>();
        if (collider && collider->enabled()) return &root->transform();
    }
    return nullptr;
}

RoundPlayer wiper() {
    return [](RoundPointer& pointer) {
        const Transform* flake = flakeOnTheGlass(pointer.world());
        if (!flake) return;
        const glm::vec2 at = pointer.pixelOf(flake->position());
        if (pointer.held())
            pointer.moveTo(at);
        else
            pointer.down(at);
    };
}

YB_ROUND_BENCHMARK("game_snowflakes", wiper);

} // namespace
} // namespace yb
