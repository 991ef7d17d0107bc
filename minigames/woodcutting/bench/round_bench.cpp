// A player who strokes across the top of the block through its middle, a stroke every ten frames,
// turning the stroke by 45 degrees each time, so that within four strokes one crosses the crack
// of whatever way the block stands: block after block is split for the whole round.
#include "support/round_bench.h"

#include <cmath>

namespace yb {
namespace {

constexpr float kTopY = 2.0f;  // the top face of a block on the stump
constexpr float kReach = 0.7f; // from the middle to either end of a stroke

RoundPlayer stroker() {
    return [](RoundPointer& pointer) {
        const auto f = pointer.frame();
        const auto step = static_cast<int>(f % 10);
        const float angle = static_cast<float>((f / 10) % 4) * 0.785398f;
        const glm::vec3 across(std::cos(angle) * kReach, 0.0f, std::sin(angle) * kReach);
        const glm::vec3 from = glm::vec3(0.0f, kTopY, 0.0f) - across;
        if (step == 0) pointer.down(pointer.pixelOf(from));
        else if (step <= 4) pointer.moveTo(pointer.pixelOf(from + across * (0.5f * static_cast<float>(step))));
        else if (step == 5) pointer.up();
    };
}

YB_ROUND_BENCHMARK("game_woodcutting", stroker);

} // namespace
} // namespace yb
