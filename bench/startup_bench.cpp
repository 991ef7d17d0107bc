// The game headless as the runner builds it, on the real data: from an empty process state to
// the start menu's first interactive frame (first scene, loading screen faded out), and one scene
// change through the loading screen (fade-in, load, fade-out). Frames cost what the headless
// game computes in them; the fade's length in frames is shown as a counter.
#include "app/game.h"
#include "app/runner.h"
#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/platform/headless.h"
#include "engine/passes/passes.h"
#include "shell/loading_screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace yb;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrameLimit = 600;

struct QuietLog {
    LogSink previous = setLogSink([](LogLevel, std::string_view) {});
    ~QuietLog() { setLogSink(previous); }
};

// The save folder of the runs: emptied before each cold start, so each starts with no saves.
std::filesystem::path saveDir() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "yulebox_startup_bench";
    return dir;
}

// A world set up as `yulebox --headless --data-dir <saveDir>` sets it up: headless platform,
// real fonts, the save database on disk, 10 December.
std::unique_ptr<World> makeWorld(std::string& scene) {
    auto world = std::make_unique<World>();
    world->setService<Platform>(std::make_unique<HeadlessPlatform>());
    world->setService<TextMeasure>(std::make_unique<FontTextMeasure>());
    world->service<Input>().setScreenSize(720, 1280);
    Options options;
    options.headless = true;
    options.clock = 1796889600; // 10 December 2026, 00:00 UTC
    options.dataDir = saveDir().string();
    scene = prepareWorld(*world, options, yuleboxGame(), RunMode::Headless);
    return world;
}

// Runs frames until the given scene is current and no load or fade is under way; the frame count.
int runUntilSettled(World& world, const std::string& scene) {
    for (int frame = 1; frame <= kFrameLimit; ++frame) {
        world.service<Input>().beginFrame();
        world.frame(kDt);
        if (world.sceneName() == scene && LoadingScreen::s_eLoadingState == LoadingScreen::LoadingState::Finished)
            return frame;
    }
    return -1;
}

void BM_ColdStartToStartMenu(benchmark::State& state) {
    QuietLog quiet;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(saveDir());
        std::filesystem::create_directories(saveDir());
        state.ResumeTiming();
        std::string first;
        auto world = makeWorld(first);
        world->loadScene(first);
        frames = runUntilSettled(*world, "menu_start");
        if (frames < 0) state.SkipWithError("the start menu never became interactive");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ColdStartToStartMenu)->Unit(benchmark::kMillisecond);

// One iteration: start menu -> leaderboard, through the loading screen, until it is interactive.
// The way back (untimed) keeps every iteration the same change.
void BM_SceneChangeThroughLoadingScreen(benchmark::State& state) {
    QuietLog quiet;
    std::filesystem::create_directories(saveDir());
    std::string first;
    auto world = makeWorld(first);
    world->loadScene(first);
    if (runUntilSettled(*world, "menu_start") < 0) return state.SkipWithError("no start menu");
    int frames = 0;
    for (auto _ : state) {
        LoadingScreen::instance()->load("menu_leaderboard");
        frames = runUntilSettled(*world, "menu_leaderboard");
        if (frames < 0) state.SkipWithError("the leaderboard never became interactive");
        state.PauseTiming();
        LoadingScreen::instance()->load("menu_start");
        runUntilSettled(*world, "menu_start");
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_SceneChangeThroughLoadingScreen)->Unit(benchmark::kMillisecond);

} // namespace
