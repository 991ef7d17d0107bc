// A player who turns a cookie every 25 frames: the first one that differs from the pattern, and
// every ninth turn the one beside it instead.
#include "minigames/flipflop/flipflop.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

// The first cell, column by column, whose cookie differs from the pattern; (0, 0) when none does.
const FlipFlopCookie* firstDifference(const GameModeFlipFlop& mode) {
    for (std::size_t i = 0; i < mode.m_arUser.size(); ++i)
        for (std::size_t j = 0; j < mode.m_arUser[i].size(); ++j)
            if (mode.m_arUser[i][j]->m_bUp != mode.m_arTemplate[i][j]->m_bUp) return mode.m_arUser[i][j].get();
    return mode.m_arUser.empty() ? nullptr : mode.m_arUser[0][0].get();
}

RoundPlayer turner() {
    return [turns = 0](RoundPointer& pointer) mutable {
        auto* mode = GameMode::current<GameModeFlipFlop>();
        if (!mode || pointer.held() || pointer.frame() % 25 != 0) return;
        const FlipFlopCookie* cookie = firstDifference(*mode);
        if (!cookie) return;
        if (++turns % 9 == 0) {
            const int x = (cookie->m_iX + 1) % mode->m_iWidth;
            cookie = mode->m_arUser[static_cast<std::size_t>(x)][static_cast<std::size_t>(cookie->m_iZ)].get();
        }
        pointer.tapWorld(cookie->transform().position());
    };
}

YB_ROUND_BENCHMARK("game_flipflop", turner);

} // namespace
} // namespace yb
