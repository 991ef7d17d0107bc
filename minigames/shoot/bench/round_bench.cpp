// A player who waits until the next sack up swings over the one holding the snowball, then taps.
#include "minigames/shoot/shoot.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <cmath>
#include <vector>

namespace yb {
namespace {

// Looks at the world's root objects only, so a sack parented under another object is not found.
std::vector<ShootSack*> sacks(World& world) {
    std::vector<ShootSack*> out;
    for (auto& root : world.roots())
        if (auto* sack = root->getComponent<ShootSack>()) out.push_back(sack);
    return out;
}

// The player keeps no state between calls: each one works out the holder and its target afresh.
RoundPlayer waitForTheNextSack() {
    return [](RoundPointer& pointer) {
        if (pointer.held()) return;
        const auto all = sacks(pointer.world());
        ShootSack* holder = nullptr;
        // m_transShootable is empty while the gift flies, so no holder is found then and nothing
        // is tapped.
        for (ShootSack* s : all)
            if (s->m_transShootable) holder = s;
        if (!holder) return;
        const float y = holder->transform().position().y;
        ShootSack* next = nullptr;
        for (ShootSack* s : all)
            if (s->transform().position().y > y && (!next || s->transform().position().y < next->transform().position().y))
                next = s;
        if (!next) return;
        // The swinging parts are compared, since a sack's own object does not slide with them.
        const float dx = next->m_transPreview->position().x - holder->m_transPreview->position().x;
        if (std::abs(dx) < 0.5f) pointer.tap({640.0f, 360.0f});
    };
}

YB_ROUND_BENCHMARK("game_shoot", waitForTheNextSack);

} // namespace
} // namespace yb
