// A player who keeps the sleigh held and slides it under the lowest present still above it.
#include "minigames/catch/catch.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

RoundPlayer sleighDriver() {
    return [](RoundPointer& pointer) {
        World& world = pointer.world();
        const SceneObject* sleigh = world.find("Sleigh");
        if (!sleigh) return;
        const glm::vec3 at = sleigh->transform().position();
        const SceneObject* next = nullptr;
        for (auto& root : world.roots())
            if (root->getComponent<Rigidbody>() && root.get() != sleigh && root->transform().position().y > at.y + 1.5f &&
                (!next || root->transform().position().y < next->transform().position().y))
                next = root.get();
        const glm::vec2 pixel = pointer.pixelOf({next ? next->transform().position().x : at.x, at.y, 0.0f});
        if (pointer.held()) pointer.moveTo(pixel);
        else pointer.down(pixel);
    };
}

YB_ROUND_BENCHMARK("game_catch", sleighDriver);

} // namespace
} // namespace yb
