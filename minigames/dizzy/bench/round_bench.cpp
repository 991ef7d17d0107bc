// A player who knows the rule and swipes every 30 frames from the middle of the screen, a fifth of
// its width: the way of the last swipe for an object of the kind before, else the other way.
#include "minigames/dizzy/dizzy.h"
#include "support/round_bench.h"

#include "engine/core.h"
#include "engine/input/input.h"

namespace yb {
namespace {

RoundPlayer ruleFollower() {
    return [lift = glm::vec2(0.0f)](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kEvery = 30;
        const std::uint64_t f = pointer.frame() % kEvery;
        if (f == 1 && pointer.held()) {
            pointer.moveTo(lift);
            pointer.up();
        }
        const auto* mode = GameMode::current<GameModeDizzy>();
        if (f != 0 || !mode || !mode->m_dizzyCurrent) return;
        const bool same = mode->m_dizzyCurrent->m_iDizzyType == mode->m_iLastType;
        const bool right = same != mode->m_bFlip;
        const Input& input = pointer.world().service<Input>();
        const glm::vec2 middle(static_cast<float>(input.screenWidth()) * 0.5f, static_cast<float>(input.screenHeight()) * 0.5f);
        pointer.down(middle);
        lift = middle + glm::vec2(static_cast<float>(input.screenWidth()) * (right ? 0.2f : -0.2f), 0.0f);
    };
}

YB_ROUND_BENCHMARK("game_dizzy", ruleFollower);

} // namespace
} // namespace yb
