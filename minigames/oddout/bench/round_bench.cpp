// A player who looks at each new row for 40 frames, then taps the odd snowman's strip; every
// seventh row it guesses the strip to its right instead.
#include "minigames/oddout/oddout.h"
#include "support/round_bench.h"

#include "engine/core.h"
#include "engine/input/input.h"

namespace yb {
namespace {

RoundPlayer oddSpotter() {
    return [rows = 0, lastTap = std::uint64_t(0)](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kLook = 40;
        auto* mode = GameMode::current<GameModeOddOut>();
        if (!mode || mode->iPlaces() == 0 || pointer.held() || pointer.frame() < lastTap + kLook) return;
        const int place = ++rows % 7 == 0 ? (mode->m_iOdd + 1) % mode->iPlaces() : mode->m_iOdd;
        const auto& input = pointer.world().service<Input>();
        const float strip = static_cast<float>(input.screenWidth()) / static_cast<float>(mode->iPlaces());
        pointer.tap({(static_cast<float>(place) + 0.5f) * strip, static_cast<float>(input.screenHeight()) * 0.45f});
        lastTap = pointer.frame();
    };
}

YB_ROUND_BENCHMARK("game_oddout", oddSpotter);

} // namespace
} // namespace yb
