// A player who taps each hook as the sleigh comes up to it: when the sleigh is as far to the
// right of the hook as it runs while a present falls.
#include "minigames/drop/drop.h"
#include "support/round_bench.h"

#include "engine/core.h"

namespace yb {
namespace {

RoundPlayer hookTapper() {
    return [](RoundPointer& pointer) {
        World& world = pointer.world();
        const SceneObject* sleigh = world.find("Sleigh");
        const auto* catcher = sleigh ? sleigh->getComponent<Catcher>() : nullptr;
        if (!catcher || pointer.held()) return;
        constexpr float kLead = 3.0f; // 0.86 s of fall at 3.5 units a second
        const float x = sleigh->transform().position().x;
        for (const char* name : {"Crane/Hook Right", "Crane/Hook Middle", "Crane/Hook Left"}) {
            const SceneObject* hook = world.find(name);
            const auto* drop = hook ? hook->getComponent<DropHook>() : nullptr;
            if (!drop || !drop->m_rigidHanging) continue;
            const float lead = x - hook->transform().position().x;
            if (lead > kLead - 0.1f && lead < kLead + 0.1f) {
                pointer.tapWorld(hook->transform().position());
                return;
            }
        }
    };
}

YB_ROUND_BENCHMARK("game_drop", hookTapper);

} // namespace
} // namespace yb
