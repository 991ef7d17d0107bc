/*
 * Walks the world's object trees and turns each enabled effect's live particles into one batch of
 * billboards for the renderer. Objects are visited parent first, then children in order, and
 * effects are queued in that order.
 */
#include "engine/core/object.h"
#include "engine/particles/particle_system.h"
#include "engine/passes/passes.h"
#include "engine/ui/root.h"

#include <vector>

namespace yb {
namespace {

// Effects under a UI root are the UI's: it draws them in its own space and order.
template <class Fn>
void forEachActiveEffect(const SceneObject& object, Fn& fn) {
    // Returning here skips the whole subtree, so effects on descendants of an inactive object or a
    // UI root are skipped too.
    if (!object.activeInHierarchy() || object.getComponent<UiRoot>()) return;
    for (ParticleSystem* p : object.getComponents<ParticleSystem>())
        if (p->enabled()) fn(*p);
    for (auto& child : object.children()) forEachActiveEffect(*child, fn);
}

} // namespace

void drawParticles(Renderer& renderer, World& world) {
    std::vector<Billboard> quads;
    auto draw = [&](ParticleSystem& effect) {
        if (effect.particles().empty()) return;
        // One vector serves all effects; clearing it keeps its capacity for the next.
        quads.clear();
        for (const Particle& p : effect.particles())
            quads.push_back({p.position, glm::vec2(p.size), p.rotation, p.color, {0, 0, 1, 1}});
        renderer.drawBillboards(std::static_pointer_cast<Picture>(effect.drawnTexture().erased()), quads,
                                effect.blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha,
                                effect.object().layer());
    };
    for (auto& root : world.roots()) forEachActiveEffect(*root, draw);
}

} // namespace yb
