// A player who knows the shortest way to wrap every layout (the scene lists them): a swipe on the
// present as soon as it rests, each layout's way from its start when a new layout comes up or the
// present was put back. The round sees rolls, wraps, swirls and layout changes all the way through.
#include "support/round_bench.h"
#include "minigames/wrapping/wrapping.h"

#include "engine/core.h"

#include <array>
#include <string_view>

namespace yb {
namespace {

// One letter a roll: u, d, r, l for up, down, right and left.
constexpr std::array<std::string_view, 10> kWays = {
    "lldrrrd",    "urrdlddl",     "dlduuurrr",     "dulrurrddd",    "ldrdrruulu",
    "rdruullllu", "udrdruululll", "drurlllulurrr", "urrluldlluddd", "drrldllluruluu"};

glm::vec2 swipeFor(char _way) {
    switch (_way) {
    case 'u':
        return {0.0f, 150.0f};
    case 'd':
        return {0.0f, -150.0f};
    case 'r':
        return {150.0f, 0.0f};
    default:
        return {-150.0f, 0.0f};
    }
}

RoundPlayer knowsTheWay() {
    return [layout = -1, wrapped = 0, next = std::size_t(0),
            lift = glm::vec2(0.0f)](RoundPointer& pointer) mutable {
        if (pointer.held()) {
            pointer.moveTo(lift);
            pointer.up();
            return;
        }
        auto* mode = GameMode::current<GameModeWrapping>();
        if (!mode || mode->m_arResetable.empty()) return;
        const auto* present = dynamic_cast<const Wrappable*>(mode->m_arResetable.front().get());
        if (!present || present->m_bRotating) return;
        if (mode->iDifficulty() != layout || present->m_iSidesWrapped < wrapped) {
            layout = mode->iDifficulty();
            next = 0;
        }
        wrapped = present->m_iSidesWrapped;
        const std::string_view way = kWays[static_cast<std::size_t>(layout) % kWays.size()];
        if (next >= way.size()) return;
        const glm::vec2 at = pointer.pixelOf(present->trans()->position());
        pointer.down(at);
        lift = at + swipeFor(way[next++]);
    };
}

YB_ROUND_BENCHMARK("game_wrapping", knowsTheWay);

} // namespace
} // namespace yb
