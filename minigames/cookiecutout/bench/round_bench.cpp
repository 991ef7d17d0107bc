// A player who drags the cutter across the dough and lets go twice a second, walking a grid of
// places over the dough, so the round fills it with cookies and cuts over them from then on: the
// most cookies (and cutter overlaps) a round carries.
#include "support/round_bench.h"

#include <glm/vec3.hpp>

namespace yb {
namespace {

constexpr int kCutEvery = 30; // frames
constexpr int kDragFrames = 12;

glm::vec3 gridPlace(int _i) {
    const int column = _i % 4, row = (_i / 4) % 3;
    return {-3.1f + 2.07f * float(column), 0.0f, -2.2f + 2.2f * float(row)};
}

RoundPlayer gridCutter() {
    return [cut = 0](RoundPointer& pointer) mutable {
        const int step = static_cast<int>(pointer.frame() % kCutEvery);
        const glm::vec3 to = gridPlace(cut);
        const glm::vec3 from = to + glm::vec3(-1.5f, 0.0f, -1.0f);
        if (step == 0) pointer.down(pointer.pixelOf(from));
        else if (step <= kDragFrames) {
            const float t = float(step) / float(kDragFrames);
            pointer.moveTo(pointer.pixelOf(from + (to - from) * t));
        } else if (step == kDragFrames + 1) {
            pointer.up();
            ++cut;
        }
    };
}

YB_ROUND_BENCHMARK("game_cookiecutout", gridCutter);

} // namespace
} // namespace yb
