// A player without a tilt sensor: one long drag from the screen's centre, the finger swung a full
// tilt's distance left and right and nudged up between rows, so the ball sweeps the field.
#include "support/round_bench.h"

namespace yb {
namespace {

RoundPlayer dragSweep() {
    return [](RoundPointer& pointer) {
        constexpr int kRow = 138, kNudge = 21; // frames of one sweep and of the move up between rows
        constexpr float kFull = 90.0f;         // pixels: past a full tilt on a 720 px high screen
        const glm::vec2 centre{640.0f, 360.0f};
        const auto f = static_cast<int>(pointer.frame());
        const int row = f / (kRow + kNudge);
        const glm::vec2 at = f % (kRow + kNudge) < kRow ? centre + glm::vec2(row % 2 ? -kFull : kFull, 0.0f)
                                                        : centre + glm::vec2(0.0f, kFull);
        if (!pointer.held()) pointer.down(centre);
        else pointer.moveTo(at);
    };
}

YB_ROUND_BENCHMARK("game_snowball", dragSweep);

} // namespace
} // namespace yb
