#include "engine/core/object.h"
#include "engine/particles/particle_system.h"
#include "engine/passes/passes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace yb {
namespace {

template <class Fn>
void forEachActiveEffect(const SceneObject& object, Fn& fn) {
    if (!object.activeInHierarchy()) return;
    object.forEachComponent<ParticleSystem>([&](ParticleSystem& p) {
        if (p.enabled()) fn(p);
    });
    for (auto& child : object.children()) forEachActiveEffect(*child, fn);
}

} // namespace

std::shared_ptr<Picture> softDot() {
    static const std::shared_ptr<Picture> dot = [] {
        constexpr int kSide = 32;
        auto p = std::make_shared<Picture>();
        p->width = p->height = kSide;
        p->rgba.reserve(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                // Full in the middle, falling smoothly to nothing at the rim.
                const float fall = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
                const float alpha = std::min(1.0f, 1.6f * fall * fall);
                p->rgba.insert(p->rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255))});
            }
        p->revision = 1;
        return p;
    }();
    return dot;
}

void drawParticles(Renderer& renderer, World& world) {
    std::vector<Billboard> quads;
    auto draw = [&](ParticleSystem& effect) {
        if (effect.particles().empty()) return;
        quads.clear();
        for (const Particle& p : effect.particles())
            quads.push_back({p.position, glm::vec2(p.size), p.rotation, p.color, {0, 0, 1, 1}});
        auto texture = effect.texture ? std::static_pointer_cast<Picture>(effect.texture.erased()) : softDot();
        renderer.drawBillboards(std::move(texture), quads,
                                effect.blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha,
                                effect.object().layer());
    };
    for (auto& root : world.roots()) forEachActiveEffect(*root, draw);
}

} // namespace yb
