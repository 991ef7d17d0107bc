// A player who taps the oldest burned cookie out of the oven every 0.35 s and leaves the good ones.
#include "minigames/cookiecleanup/cookiecleanup.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

// The oven's mouth: a cookie further right is still inside it.
constexpr float kOvenMouthX = 5.2f;

RoundPlayer burnedTapper() {
    return [](RoundPointer& pointer) {
        constexpr std::uint64_t kEvery = 21;
        if (pointer.frame() % kEvery != 0 || pointer.held()) return;
        auto* mode = GameMode::current<GameModeCookieCleanUp>();
        if (!mode || !mode->m_transMover) return;
        const Transform& carrier = *mode->m_transMover;
        for (std::size_t i = 0; i < carrier.childCount(); ++i) {
            const Transform& cookie = carrier.child(i);
            const auto* cleanable = cookie.object().getComponent<CleanableCookie>();
            if (!cleanable || cleanable->m_eType != CookieType::Burn || cookie.position().x > kOvenMouthX) continue;
            pointer.tapWorld(cookie.position());
            return;
        }
    };
}

YB_ROUND_BENCHMARK("game_cookiecleanup", burnedTapper);

} // namespace
} // namespace yb
