// A player who strokes across the top of the block through its middle, a stroke every ten frames,
// turning the stroke by 45 degrees each time, so that within four strokes one crosses the crack
// of whatever way the block stands: block after block is split for the whole round. The stroke
// ends are found on screen once, in the first frame: the camera stands still.
#include "support/round_bench.h"

#include <array>
#include <cmath>

namespace yb {
namespace {

constexpr float kTopY = 2.0f;  // the top face of a block on the stump
constexpr float kReach = 0.7f; // from the middle to either end of a stroke

struct Stroke {
    glm::vec2 from{0.0f}, to{0.0f};
};

RoundPlayer stroker() {
    return [strokes = std::array<Stroke, 4>{}](RoundPointer& pointer) mutable {
        const auto f = pointer.frame();
        if (f == 0)
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                const float angle = static_cast<float>(i) * 0.785398f;
                const glm::vec3 across(std::cos(angle) * kReach, 0.0f, std::sin(angle) * kReach);
                const glm::vec3 middle(0.0f, kTopY, 0.0f);
                strokes[i] = {pointer.pixelOf(middle - across), pointer.pixelOf(middle + across)};
            }
        const Stroke& s = strokes[(f / 10) % strokes.size()];
        const auto step = static_cast<int>(f % 10);
        if (step == 0) pointer.down(s.from);
        else if (step <= 4) pointer.moveTo(s.from + (s.to - s.from) * (0.25f * static_cast<float>(step)));
        else if (step == 5) pointer.up();
    };
}

YB_ROUND_BENCHMARK("game_woodcutting", stroker);

} // namespace
} // namespace yb
