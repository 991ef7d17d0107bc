// A player who knows the boxes and swipes every 24 frames from the middle of the screen, a fifth
// of its size, towards the box of the waiting object's kind; every seventh swipe goes one box
// further round, so the round sees penalties too.
#include "minigames/sorting/sorting.h"
#include "minigames/sorting/tests/crates.h"
#include "support/round_bench.h"

#include "engine/core.h"
#include "engine/input/input.h"

namespace yb {
namespace {

RoundPlayer sorter() {
    return [lift = glm::vec2(0.0f), swipes = 0](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kEvery = 24;
        const std::uint64_t f = pointer.frame() % kEvery;
        if (f == 1 && pointer.held()) {
            pointer.moveTo(lift);
            pointer.up();
        }
        const auto* mode = GameMode::current<GameModeSorting>();
        if (f != 0 || !mode || !mode->m_dizzyCurrent) return;
        const DizzyObject& object = *mode->m_dizzyCurrent;
        const int slip = ++swipes % 7 == 0 ? 1 : 0;
        const int type = (object.m_iDizzyType + slip) % static_cast<int>(mode->m_arPrefabs.size());
        const Input& input = pointer.world().service<Input>();
        const glm::vec2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
        pointer.down(screen * 0.5f);
        lift = screen * (glm::vec2(0.5f) + sorting::v2TowardsCrate(pointer.world(), type, object.transform().position()));
    };
}

YB_ROUND_BENCHMARK("game_sorting", sorter);

} // namespace
} // namespace yb
