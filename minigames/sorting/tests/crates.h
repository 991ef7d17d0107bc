#pragma once
// Where the real scene's crates stand, for the scripted players of the tests and the benchmark.
#include "engine/core.h"
#include "minigames/sorting/sorting.h"

#include <cmath>
#include <glm/vec2.hpp>

namespace yb::sorting {

// The swipe, in shares of the screen, that sends an object at `_v3From` into the crate for
// `_iType` (a child of "Boxes" with that SortingBox.m_iType): a fifth of the screen along the
// crate's side. None when no crate takes that kind.
inline glm::vec2 v2TowardsCrate(World& _world, int _iType, glm::vec3 _v3From) {
    const SceneObject* boxes = _world.find("Boxes");
    if (!boxes) return glm::vec2(0.0f);
    for (const auto& child : boxes->children()) {
        const auto* box = child->getComponent<SortingBox>();
        if (!box || box->m_iType != _iType) continue;
        const glm::vec3 d = child->transform().position() - _v3From;
        if (std::fabs(d.x) > std::fabs(d.z)) return {d.x > 0 ? 0.2f : -0.2f, 0.0f};
        return {0.0f, d.z > 0 ? 0.2f : -0.2f};
    }
    return glm::vec2(0.0f);
}

} // namespace yb::sorting
