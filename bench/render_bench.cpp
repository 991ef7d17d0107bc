// Frames of a scene of 500 lit, turning meshes at 1280 x 720 (alone, and with 2,000 live
// particles), and of the 300-widget menu: drawn through OpenGL (Mesa llvmpipe under Xvfb) by
// the render passes, and the same frames with no drawing. Run inside xvfb-run.
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/passes/passes.h"
#include "engine/platform/sdl2.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "ui_menu.h"

namespace yb {
namespace {

class Spin final : public Behaviour {
    YB_COMPONENT(Spin)
public:
    void onFrame() override { transform().rotate({0, 90 * world().time().dt, 0}); }
};

// cubesOnly: the same scene with 12-triangle cubes, which shows the engine's own cost per mesh
// apart from the rasteriser's cost per triangle.
void buildScene(World& world, bool cubesOnly = false) {
    world.service<Input>().setScreenSize(1280, 720);
    SceneObject& cam = world.createObject("Main Camera");
    cam.transform().setPosition({0, 0, -40});
    cam.addComponent<Camera>().main = true;
    world.createObject("Sun").transform().setEulerAngles({50, 30, 0});
    world.find("Sun")->addComponent<Light>();
    const char* shapes[] = {"Cube", "Sphere", "ConeTree", "RoundedBox", "Star"};
    const Color colours[] = {{0.75f, 0.1f, 0.15f, 1}, {0.1f, 0.45f, 0.25f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.95f, 0.95f, 0.97f, 1}};
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = world.createObject("Mesh");
        o.transform().setPosition({(i % 25 - 12) * 2.4f, (i / 25 - 10) * 1.5f, (i % 7) * 1.0f});
        o.transform().setEulerAngles({float(i * 7 % 360), float(i * 13 % 360), 0});
        auto& r = o.addComponent<MeshRenderer>();
        r.shape = cubesOnly ? "Cube" : shapes[i % 5];
        r.material->setColor(colours[i % 4]);
        o.addComponent<Spin>();
    }
}

constexpr float kDt = 1.0f / 60.0f;

// Four snow fountains of 500 live particles each, already at their steady state.
void addParticles(World& world) {
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = world.createObject("Snow");
        o.transform().setPosition({(i - 1.5f) * 12, -8, -5});
        auto& p = o.addComponent<ParticleSystem>();
        p.startLifetime = {4, 4};
        p.rateOverTime = 125;
        p.maxParticles = 500;
        p.startSpeed = {3, 6};
        p.startSize = {0.3f, 0.6f};
        p.gravityModifier = 0.2f;
        p.shape.type = EmitterShape::Sphere;
        for (int f = 0; f < 250; ++f) p.simulate(kDt);
    }
}

// Opens the 1280 x 720 window and makes a renderer; nullptr (and the benchmark skipped) without.
std::unique_ptr<Renderer> openRenderer(Sdl2Platform& platform, benchmark::State& state) {
    WindowOptions options = landscapeWindow();
    options.vsync = false;
    if (!platform.openWindow(options)) {
        state.SkipWithError("no display: run inside xvfb-run");
        return nullptr;
    }
    auto renderer = Renderer::create();
    if (!renderer) state.SkipWithError("no renderer");
    return renderer;
}

// Frames of the world, drawn by the render passes, until the benchmark has its figure.
void drawnFrames(World& world, Sdl2Platform& platform, Renderer& renderer, benchmark::State& state) {
    attachRenderPasses(world, renderer);
    for (auto _ : state) {
        world.frame(kDt);
        platform.swapBuffers();
        glFinish(); // count the drawing itself, not only its submission
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    detachRenderPasses(world, renderer);
}

void BM_Frame500LitMeshesDrawn(benchmark::State& state) {
    Sdl2Platform platform;
    auto renderer = openRenderer(platform, state);
    if (!renderer) return;
    {
        World world;
        buildScene(world, state.range(0) == 1);
        drawnFrames(world, platform, *renderer, state);
    }
    renderer.reset();
}
BENCHMARK(BM_Frame500LitMeshesDrawn)->ArgName("cubesOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame500LitMeshesNoDrawing(benchmark::State& state) {
    World world;
    buildScene(world);
    installScreenRays(world);
    for (auto _ : state) world.frame(kDt);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame500LitMeshesNoDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame500MeshesAnd2000ParticlesDrawn(benchmark::State& state) {
    Sdl2Platform platform;
    auto renderer = openRenderer(platform, state);
    if (!renderer) return;
    {
        World world;
        buildScene(world);
        addParticles(world);
        drawnFrames(world, platform, *renderer, state);
    }
    renderer.reset();
}
BENCHMARK(BM_Frame500MeshesAnd2000ParticlesDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame500MeshesAnd2000ParticlesNoDrawing(benchmark::State& state) {
    World world;
    buildScene(world);
    addParticles(world);
    installScreenRays(world);
    for (auto _ : state) world.frame(kDt);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame500MeshesAnd2000ParticlesNoDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 300 widgets over a cleared camera: tweens, layout, draw list, text layout and the overlay.
void BM_Ui300WidgetsDrawn(benchmark::State& state) {
    Sdl2Platform platform;
    auto renderer = openRenderer(platform, state);
    if (!renderer) return;
    {
        bench::Menu menu(1280, 720);
        menu.world.createObject("Main Camera").addComponent<Camera>().main = true;
        drawnFrames(menu.world, platform, *renderer, state);
    }
    renderer.reset();
}
BENCHMARK(BM_Ui300WidgetsDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace yb
