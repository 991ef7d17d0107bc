// A player who taps each elf 0.4 s after it pops up and leaves the snowmen alone.
#include "minigames/whack/whack.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <map>

namespace yb {
namespace {

RoundPlayer elfTapper() {
    struct Seen {
        std::uint64_t first, last;
    };
    return [seen = std::map<const void*, Seen>()](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kReaction = 24;
        const std::uint64_t now = pointer.frame();
        const Transform* due = nullptr;
        for (auto& root : pointer.world().roots()) {
            auto* target = root->getComponent<WhackSpawnable>();
            if (!target || target->m_iScoreWhack <= 0) continue;
            // A tapped elf stays until its effect is over, its field already free.
            if (const WhackField* field = target->whackField(); !field || field->m_wackable.get() != target) continue;
            Seen& s = seen.try_emplace(target, Seen{now, now}).first->second;
            if (s.last + 1 < now) s.first = now; // back from its pool: a new elf
            s.last = now;
            if (!due && now >= s.first + kReaction) due = &root->transform();
        }
        if (due && !pointer.held()) pointer.tapWorld(due->position() + glm::vec3(0, 1, 0));
    };
}

YB_ROUND_BENCHMARK("game_whack", elfTapper);

} // namespace
} // namespace yb
