// The CPU cost of one whole 45-second round of Whack, headless at 1/60 s a frame, on the real
// scene with a player who taps each elf 0.4 s after it appears. No rendering: game logic,
// physics queries, particles, tweens and UI only.
#include "app/game.h"
#include "app/options.h"
#include "app/runner.h"
#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "minigames/whack/whack.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace yb {
namespace {

// Taps every good object once it has been up for `reaction` frames, one press per frame.
class Player {
public:
    void act(World& world) {
        auto& input = world.service<Input>();
        if (m_pressed) {
            input.onPointerUp(m_at);
            m_pressed = false;
            return;
        }
        Camera* cam = Camera::mainCamera(world);
        for (auto& root : world.roots()) {
            auto* target = root->getComponent<WhackSpawnable>();
            if (!target || target->m_iScoreWhack <= 0) continue;
            const auto seen = m_firstSeen.try_emplace(target, world.time().frame).first->second;
            if (world.time().frame < seen + kReaction || !cam) continue;
            const glm::vec3 p = cam->worldToScreenPoint(root->transform().position() + glm::vec3(0, 1, 0));
            m_at = {p.x, p.y};
            input.onPointerDown(m_at);
            m_pressed = true;
            ++taps;
            return;
        }
    }
    int taps = 0;

private:
    static constexpr std::uint64_t kReaction = 24; // 0.4 s
    std::map<const void*, std::uint64_t> m_firstSeen;
    glm::vec2 m_at{0};
    bool m_pressed = false;
};

void BM_WhackRound(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "yb_whack_bench";
    std::filesystem::create_directories(dir);
    auto previous = setLogSink([](LogLevel, std::string_view) {});
    const GameHooks game = yuleboxGame();
    Options options;
    options.headless = true;
    options.scene = "game_whack";
    options.seed = 7;
    options.dataDir = dir.string();
    int frames = 0, score = 0, taps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        world->service<Input>().setScreenSize(1280, 720);
        const std::string scene = prepareWorld(*world, options, game, RunMode::Headless);
        installScreenRays(*world);
        world->loadScene(scene);
        auto* mode = GameMode::current<GameModeWhack>();
        if (!mode) {
            state.SkipWithError("no Whack game mode in the scene");
            break;
        }
        Player player;
        state.ResumeTiming();
        mode->buttonStartGame();
        frames = 0;
        while (mode->eGameMode() != GameState::Finished && frames < 60 * 60) {
            world->service<Input>().beginFrame();
            player.act(*world);
            world->frame(1.0f / 60.0f);
            ++frames;
        }
        state.PauseTiming();
        score = mode->iScore();
        taps = player.taps;
        world.reset();
        state.ResumeTiming();
    }
    setLogSink(previous);
    state.counters["frames"] = frames;
    state.counters["score"] = score;
    state.counters["taps"] = taps;
    // Seconds of CPU per frame.
    state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WhackRound)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace yb
