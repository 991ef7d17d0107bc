// CPU cost of one frame of particle simulation with 2,000 live particles: emission, ageing,
// curves and gradients over life, gravity, and the local-to-world refresh the renderer reads.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"

#include <benchmark/benchmark.h>

namespace {

// Steady state: 1,000 per second living 2 s each keeps 2,000 alive.
yb::ParticleSystem& snowEffect(yb::World& w, yb::SimulationSpace space) {
    auto ps = std::make_shared<yb::ParticleSystem>();
    ps->rateOverTime = 1000;
    ps->startLifetime = {2, 2};
    ps->startSpeed = {0.5f, 1.5f};
    ps->startSize = {0.05f, 0.2f};
    ps->maxParticles = 4000;
    ps->gravityModifier = 0.1f;
    ps->shape.type = yb::EmitterShape::Box;
    ps->shape.boxSize = {10, 0, 1};
    ps->simulationSpace = space;
    ps->sizeOverLifetime = yb::Curve::easeInOut();
    ps->colorOverLifetime.keys = {{0, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1, {0.8f, 0.9f, 1, 0}}};
    yb::ParticleSystem& ref = *ps;
    w.createObject("snow").attach(std::move(ps));
    return ref;
}

void particleFrame(benchmark::State& state) {
    yb::World w;
    auto space = state.range(0) ? yb::SimulationSpace::Local : yb::SimulationSpace::World;
    yb::ParticleSystem& fx = snowEffect(w, space);
    constexpr float dt = 1 / 60.f;
    for (int i = 0; i < 180; ++i) fx.simulate(dt); // fill to steady state
    for (auto _ : state) {
        fx.simulate(dt);
        benchmark::DoNotOptimize(fx.particles().data());
    }
    state.counters["live"] = static_cast<double>(fx.particles().size());
}
BENCHMARK(particleFrame)->Arg(0)->Arg(1)->ArgName("local")->Unit(benchmark::kMicrosecond);

} // namespace
