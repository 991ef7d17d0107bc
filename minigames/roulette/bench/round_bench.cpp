// A player who watches the roulette and taps a tenth of a second after the target's part shows.
#include "minigames/roulette/roulette.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

RoundPlayer partWatcher() {
    return [shownSince = std::uint64_t(0), shown = -1](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kReaction = 6;
        auto* mode = GameMode::current<GameModeRoulette>();
        if (!mode || pointer.held() || mode->m_iCategory >= static_cast<int>(mode->m_arITemplate.size())) return;
        const int target = mode->m_arITemplate[mode->m_iCategory];
        const int showing = mode->m_iCategoryObject == target ? mode->m_iCategory : -1;
        if (showing != shown) {
            shown = showing;
            shownSince = pointer.frame();
        }
        if (shown >= 0 && pointer.frame() >= shownSince + kReaction) {
            pointer.tap(pointer.pixelOf(glm::vec3(0.0f, 2.0f, 0.0f)));
            shown = -1;
        }
    };
}

YB_ROUND_BENCHMARK("game_roulette", partWatcher);

} // namespace
} // namespace yb
