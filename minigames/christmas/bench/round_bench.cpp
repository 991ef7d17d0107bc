// A player who finds a present that matches the wish and taps it, one tap every 0.4 s.
#include "minigames/christmas/christmas.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

RoundPlayer wishMatcher() {
    return [](RoundPointer& pointer) {
        constexpr std::uint64_t kEvery = 24;
        auto* mode = GameMode::current<GameModeChristmas>();
        if (!mode || pointer.held() || pointer.frame() % kEvery != kEvery - 1) return;
        for (std::size_t p = 0; p < mode->m_arRandomObject.size(); ++p) {
            const Transform* base = mode->m_arTransBase[p].get();
            if (!base || !mode->m_arRandomObject[p].Equals(mode->m_objectCurrent)) continue;
            pointer.tapWorld(base->position() + glm::vec3(0.0f, 0.5f, 0.0f));
            return;
        }
    };
}

YB_ROUND_BENCHMARK("game_christmas", wishMatcher);

} // namespace
} // namespace yb
