// A player who keeps a finger on a circle around the trampoline and sweeps it so the trampoline
// leans further towards the basket the lower the basket hangs.
#include "minigames/trambopoline/trambopoline.h"
#include "support/round_bench.h"

#include "engine/core.h"

#include <algorithm>
#include <cmath>

namespace yb {
namespace {

SceneObject* root(World& world, const char* name) {
    for (auto& r : world.roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

RoundPlayer aimer() {
    return [phi = 0.0f](RoundPointer& pointer) mutable {
        SceneObject* trampoline = root(pointer.world(), "Trampoline");
        SceneObject* basket = root(pointer.world(), "Basket");
        if (!trampoline || !basket) return;
        float angle = trampoline->transform().eulerAngles().z;
        if (angle > 180.0f) angle -= 360.0f;
        const float low = std::clamp((5.8f - basket->transform().position().y) / 9.0f, 0.0f, 1.0f);
        phi += std::clamp(-10.0f - 35.0f * low - angle, -4.0f, 4.0f);
        const glm::vec2 centre = pointer.pixelOf(trampoline->transform().position());
        const glm::vec2 at = centre + 200.0f * glm::vec2(std::cos(glm::radians(phi)), std::sin(glm::radians(phi)));
        if (pointer.held())
            pointer.moveTo(at);
        else
            pointer.down(at);
    };
}

YB_ROUND_BENCHMARK("game_trambopoline", aimer);

} // namespace
} // namespace yb
