// A player who keeps a finger down and, while a cookie is over the gap, puts the paddle a little
// beside it towards the middle, so it is knocked out over the nearer roof.
#include "minigames/gap/gap.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <cmath>

namespace yb {
namespace {

const SceneObject* cookie(World& world) {
    for (auto& r : world.roots())
        if (r->getComponent<GapObject>()) return r.get();
    return nullptr;
}

RoundPlayer aimer() {
    return [](RoundPointer& pointer) {
        const SceneObject* c = cookie(pointer.world());
        if (!c) return;
        const glm::vec3 p = c->transform().position();
        if (std::abs(p.x) >= 1.6f) return; // out over a roof: let it land
        const glm::vec2 at = pointer.pixelOf(p - glm::vec3(p.x < 0.0f ? -0.8f : 0.8f, 0.0f, 0.0f));
        if (pointer.held())
            pointer.moveTo(at);
        else
            pointer.down(at);
    };
}

YB_ROUND_BENCHMARK("game_gap", aimer);

} // namespace
} // namespace yb
