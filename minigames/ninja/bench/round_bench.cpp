// A player who taps the oldest present in view every tenth of a second, as a quick thumb does.
#include "minigames/ninja/ninja.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

RoundPlayer oldestTapper() {
    return [](RoundPointer& pointer) {
        constexpr std::uint64_t kEvery = 6;
        if (pointer.frame() % kEvery != 0 || pointer.held()) return;
        for (auto& root : pointer.world().roots()) {
            if (!root->getComponent<NinjaObject>()) continue;
            const glm::vec3 at = root->transform().position();
            const glm::vec2 pixel = pointer.pixelOf(at);
            if (pixel.x < 0 || pixel.y < 0 || pixel.x >= 1280 || pixel.y >= 720) continue;
            pointer.tap(pixel);
            return;
        }
    };
}

YB_ROUND_BENCHMARK("game_ninja", oldestTapper);

} // namespace
} // namespace yb
