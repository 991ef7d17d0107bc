// A player who lets go each time the ghost passes over the middle of the chimney once the camera
// has settled, so the tower grows as tall as a round allows: the most bodies a round carries.
#include "minigames/stacking/stacking.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <cmath>

namespace yb {
namespace {

RoundPlayer middleAimer() {
    return [manager = Ref<StackingManager>()](RoundPointer& pointer) mutable {
        if (!manager) manager = pointer.world().findObjectOfType<StackingManager>();
        if (!manager || !manager->m_transPreview || pointer.held()) return;
        if (manager->bCanSpawn && std::abs(manager->m_transPreview->position().x) < 0.06f)
            pointer.tap(pointer.pixelOf(glm::vec3(0.0f)));
    };
}

YB_ROUND_BENCHMARK("game_stacking", middleAimer);

} // namespace
} // namespace yb
