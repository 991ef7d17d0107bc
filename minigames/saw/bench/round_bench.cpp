// A player who holds the finger down and sweeps it from one end of the stroke to the other and
// back, a stroke every six frames, for the whole round: every tree is felled as soon as it can be.
#include "support/round_bench.h"

namespace yb {
namespace {

RoundPlayer sweeper() {
    return [](RoundPointer& pointer) {
        const auto f = pointer.frame();
        const glm::vec2 at((f / 6) % 2 == 0 ? 420.0f : 860.0f, 300.0f);
        if (!pointer.held()) pointer.down(at);
        else pointer.moveTo(at);
    };
}

YB_ROUND_BENCHMARK("game_saw", sweeper);

} // namespace
} // namespace yb
