// A player who taps each elf 0.4 s after it pops up and leaves the snowmen alone.
#include "minigames/whack/whack.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <map>

namespace yb {
namespace {

RoundPlayer elfTapper() {
    return [firstSeen = std::map<const void*, std::uint64_t>()](RoundPointer& pointer) mutable {
        constexpr std::uint64_t kReaction = 24;
        for (auto& root : pointer.world().roots()) {
            auto* target = root->getComponent<WhackSpawnable>();
            if (!target || target->m_iScoreWhack <= 0) continue;
            const auto seen = firstSeen.try_emplace(target, pointer.frame()).first->second;
            if (pointer.frame() < seen + kReaction || pointer.held()) continue;
            pointer.tapWorld(root->transform().position() + glm::vec3(0, 1, 0));
            return;
        }
    };
}

YB_ROUND_BENCHMARK("game_whack", elfTapper);

} // namespace
} // namespace yb
