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

// The drag's ends are taken on screen once a cut, so the player's own camera look-ups stay out
// of the game's figures.
RoundPlayer gridCutter() {
    return [cut = 0, from = glm::vec2(0.0f), to = glm::vec2(0.0f)](RoundPointer& pointer) mutable {
        const int step = static_cast<int>(pointer.frame() % kCutEvery);
        if (step == 0) {
            const glm::vec3 place = gridPlace(cut);
            from = pointer.pixelOf(place + glm::vec3(-1.5f, 0.0f, -1.0f));
            to = pointer.pixelOf(place);
            pointer.down(from);
        } else if (step <= kDragFrames) {
            pointer.moveTo(from + (to - from) * (float(step) / float(kDragFrames)));
        } else if (step == kDragFrames + 1) {
            pointer.up();
            ++cut;
        }
    };
}

YB_ROUND_BENCHMARK("game_cookiecutout", gridCutter);

} // namespace
} // namespace yb
