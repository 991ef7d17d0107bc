// A player who lets go each time the ghost passes over the top of the tower once the camera has
// settled, so the tower grows as tall as a round allows: the most bodies a round has to carry.
#include "minigames/stacking/stacking.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <cmath>

namespace yb {
namespace {

// The x of the highest present on the stack; 0 (the chimney) before any has landed.
float towerTopX(StackingManager& manager) {
    float x = 0.0f, highest = -1e9f;
    for (auto& block : manager.m_liStackables) {
        if (!block || !block->bOnStack()) continue;
        const glm::vec3 p = block->object().transform().position();
        if (p.y <= highest) continue;
        highest = p.y;
        x = p.x;
    }
    return x;
}

RoundPlayer topAimer() {
    return [](RoundPointer& pointer) {
        auto* manager = pointer.world().findObjectOfType<StackingManager>();
        if (!manager || !manager->m_transPreview || pointer.held()) return;
        const float dx = manager->m_transPreview->position().x - towerTopX(*manager);
        if (manager->bCanSpawn && std::abs(dx) < 0.06f) pointer.tap(pointer.pixelOf(glm::vec3(0.0f)));
    };
}

YB_ROUND_BENCHMARK("game_stacking", topAimer);

} // namespace
} // namespace yb
