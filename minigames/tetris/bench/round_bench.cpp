// A player who drags each block sideways, turns every other one and swipes it down fast: one
// block every 72 frames.
#include "support/round_bench.h"

#include <algorithm>
#include <array>

namespace yb {
namespace {

// Where the pointer is in frame `f` of cycle `cycle`; false when it is up.
bool pointerAt(int cycle, int f, glm::vec2& pos) {
    static constexpr std::array<int, 10> columns = {-5, -3, -1, 1, 3, -4, 2, 0, -2, 4};
    const float dx = static_cast<float>(columns[static_cast<std::size_t>(cycle) % columns.size()]) * 25.7f;
    if (f <= 6) {
        pos = {640.0f + dx * static_cast<float>(std::min(f, 4)) / 4.0f, 400.0f};
        return f < 6;
    }
    if (cycle % 2 == 0 && f >= 18 && f <= 23) {
        pos = {640.0f, 400.0f};
        return f < 23;
    }
    if (f >= 36 && f <= 42) {
        pos = {640.0f, f >= 39 ? 320.0f : 400.0f};
        return f < 42;
    }
    return false;
}

RoundPlayer dragTurnDrop() {
    return [](RoundPointer& pointer) {
        const auto f = static_cast<int>(pointer.frame());
        glm::vec2 pos;
        const bool down = pointerAt(f / 72, f % 72, pos);
        if (down && !pointer.held()) pointer.down(pos);
        else if (down) pointer.moveTo(pos);
        else pointer.up();
    };
}

YB_ROUND_BENCHMARK("game_tetris", dragTurnDrop);

} // namespace
} // namespace yb
