// A player who knows the way: it solves every board before the round (so the search is not
// measured) and plays each one's shortest solution when it comes up, one swipe every 40 frames
// (the longest slide takes 38), the big present last. The round sees slides, solves and board
// changes all the way through.
#include "minigames/rushhour/rushhour.h"
#include "minigames/rushhour/tests/puzzle.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <map>

namespace yb {
namespace {

struct Plan {
    rushhour::Puzzle puzzle;
    std::vector<rushhour::Slide> slides; // the present's way out follows them
};

RoundPlayer solver() {
    std::map<const SceneObject*, Plan> plans;
    if (auto* mode = GameMode::current<GameModeRushHour>(); mode && mode->m_transLayouts)
        for (auto& layout : mode->m_transLayouts->object().children()) {
            auto puzzle = rushhour::Puzzle::of(*layout);
            auto slides = puzzle.solve().value_or(std::vector<rushhour::Slide>{});
            plans.emplace(layout.get(), Plan{std::move(puzzle), std::move(slides)});
        }
    return [plans = std::move(plans), playing = static_cast<const Plan*>(nullptr), next = std::size_t(0),
            lift = glm::vec2(0.0f)](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kEvery = 40;
        const std::uint64_t f = pointer.frame() % kEvery;
        if (f == 1 && pointer.held()) {
            pointer.moveTo(lift);
            pointer.up();
        }
        auto* mode = GameMode::current<GameModeRushHour>();
        if (f != 0 || !mode) return;
        const auto it = plans.find(mode->m_goCurrentLayout.get());
        if (it == plans.end() || it->second.puzzle.pieces.empty()) return;
        if (playing != &it->second) {
            playing = &it->second;
            next = 0;
        }
        int piece = 0, step = 1;
        if (next < playing->slides.size()) {
            const auto [i, to] = playing->slides[next++];
            piece = i;
            step = to > playing->puzzle.pieces[i].place() ? 1 : -1;
        }
        const auto& p = playing->puzzle.pieces[piece];
        const glm::vec2 at = pointer.pixelOf(p.block->transform().position());
        pointer.down(at);
        lift = at + (p.horizontal ? glm::vec2(200.0f, 0.0f) : glm::vec2(0.0f, 150.0f)) * static_cast<float>(step);
    };
}

YB_ROUND_BENCHMARK("game_rushhour", solver);

} // namespace
} // namespace yb
