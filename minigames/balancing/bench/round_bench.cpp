// A steady player who looks a third of a second ahead and taps the side the star is about to
// lean to, at most one tap every tenth of a second.
#include "minigames/balancing/balancing.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <glm/trigonometric.hpp>

namespace yb {
namespace {

const BalanceStar* starOf(World& world) {
    for (auto& root : world.roots())
        if (const auto* star = root->getComponent<BalanceStar>()) return star;
    return nullptr;
}

RoundPlayer balancer() {
    return [last = std::uint64_t{0}](RoundPointer& pointer) mutable {
        const BalanceStar* star = starOf(pointer.world());
        if (!star || !star->m_rigidThis || pointer.frame() < last + 6) return;
        const float ahead = star->fAngle() + glm::degrees(star->m_rigidThis->angularVelocity().z) / 3.0f;
        if (ahead > -6.0f && ahead < 6.0f) return;
        // Leaning left (a positive angle) wants the clockwise turn of the left half.
        const glm::vec2 centre = pointer.pixelOf(glm::vec3(0.0f));
        pointer.tap({ahead > 0.0f ? centre.x * 0.5f : centre.x * 1.5f, centre.y});
        last = pointer.frame();
    };
}

YB_ROUND_BENCHMARK("game_balancing", balancer);

} // namespace
} // namespace yb
