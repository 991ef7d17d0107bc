/*
 * Plays whole rounds of a scene in a headless world and turns them into benchmark figures.
 * runRound builds a new world for each iteration with the timer paused, startPlay brings the mode
 * to Running, and playRound steps frames in which the scripted player acts before the world does.
 * Allocations come from a process-wide counter read before and after the round, frame cost from
 * the thread's CPU clock. The mean and p99 draw on all rounds played, the other counters on the
 * last one.
 */
#include "support/round_bench.h"

#include "app/game.h"
#include "app/options.h"
#include "app/runner.h"
#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/menu_ingame.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <vector>

// Counting every heap allocation needs the global operator new; the sanitisers bring their own.
#if defined(__SANITIZE_ADDRESS__)
#define YB_COUNT_ALLOCATIONS 0
#else
#define YB_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::uint64_t> g_allocations{0};
} // namespace

#if YB_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters and no other memory is published through it.
    // Allocations of every thread are counted.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory here, so a zero size
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both delete forms have to hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace yb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 7200 frames, or two minutes of game time at 1/60 s.
constexpr std::uint64_t kFrameLimit = 60 * 120; // a round that never finishes stops here

double threadSeconds() {
    timespec t{};
    // CPU time of the calling thread only: time spent waiting, or work done on other threads, does
    // not show in the frame figures.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct RoundFigures {
    std::vector<double> frameSeconds;
    std::uint64_t allocations = 0;
    int score = 0;
};

std::unique_ptr<World> openScene(const std::string& scene) {
    static const auto dir = std::filesystem::temp_directory_path() / "yb_round_bench";
    // Wiped for every world, so nothing saved in one round can change the next.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Options options;
    options.headless = true;
    options.scene = scene;
    options.seed = 7;
    options.dataDir = dir.string();
    auto world = std::make_unique<World>();
    world->service<Input>().setScreenSize(1280, 720);
    const std::string start = prepareWorld(*world, options, yuleboxGame(), RunMode::Headless);
    installScreenRays(*world);
    world->loadScene(start);
    return world;
}

// Starts through the menu's start button, as a player does, and waits out the panel.
bool startPlay(World& world, GameModeHighscore& mode) {
    if (!mode.m_menu) return false;
    mode.m_menu->startGame();
    // Gives the panel at most 120 frames, two seconds of game time. They run before playRound, so
    // they appear in no figure.
    for (int i = 0; i < 120 && mode.eGameMode() != GameState::Running; ++i) {
        world.service<Input>().beginFrame();
        world.frame(kFrame);
    }
    return mode.eGameMode() == GameState::Running;
}

void playRound(World& world, GameModeHighscore& mode, RoundPlayer& player, RoundFigures& out) {
    RoundPointer pointer(world);
    auto& input = world.service<Input>();
    const std::uint64_t allocationsBefore = g_allocations.load();
    for (std::uint64_t f = 0; mode.eGameMode() != GameState::Finished && f < kFrameLimit; ++f) {
        const double start = threadSeconds();
        input.beginFrame();
        // Sends the release of the previous frame's tap before the player runs, which lets the
        // player tap again in this very frame.
        pointer.beginFrame(f);
        player(pointer);
        world.frame(kFrame);
        out.frameSeconds.push_back(threadSeconds() - start);
    }
    out.allocations = g_allocations.load() - allocationsBefore;
    out.score = mode.iScore();
}

void report(benchmark::State& state, RoundFigures& last, double meanSum, double p99Max) {
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["per_frame_mean"] = meanSum / rounds;
    state.counters["per_frame_p99"] = p99Max;
    state.counters["frames"] = static_cast<double>(last.frameSeconds.size());
    state.counters["score"] = last.score;
#if YB_COUNT_ALLOCATIONS
    // The divisor is at least 1, so a round without frames does not divide by zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(last.allocations) / static_cast<double>(std::max<std::size_t>(1, last.frameSeconds.size()));
#endif
}

} // namespace

void RoundPointer::beginFrame(std::uint64_t frame) {
    m_frame = frame;
    if (!m_releaseNext) return;
    m_releaseNext = false;
    up();
}

void RoundPointer::down(glm::vec2 pixel) {
    m_at = pixel;
    m_held = true;
    m_world.service<Input>().onPointerDown(pixel);
}

void RoundPointer::moveTo(glm::vec2 pixel) {
    m_at = pixel;
    m_world.service<Input>().onPointerMove(pixel);
}

void RoundPointer::up() {
    // A release without a press is dropped, so a pending tap release does nothing if the player
    // has already let go.
    if (!m_held) return;
    m_held = false;
    m_world.service<Input>().onPointerUp(m_at);
}

void RoundPointer::tap(glm::vec2 pixel) {
    // Ignored during a press, or a running drag would be released in the next frame.
    if (m_held) return;
    down(pixel);
    m_releaseNext = true;
}

glm::vec2 RoundPointer::pixelOf(glm::vec3 point) const {
    if (Camera* cam = Camera::mainCamera(m_world)) return glm::vec2(cam->worldToScreenPoint(point));
    const auto& input = m_world.service<Input>();
    return glm::vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())) * 0.5f;
}

void RoundPointer::tapWorld(glm::vec3 point) {
    // Checked here because pixelOf falls back to the screen centre, which would then be tapped.
    if (Camera::mainCamera(m_world)) tap(pixelOf(point));
}

void runRound(benchmark::State& state, const std::string& scene, const RoundPlayerFactory& makePlayer) {
    // Silenced so that writing log lines does not count towards the frame times; restored after
    // the loop, also when a scene fails to start.
    const LogSink previous = setLogSink([](LogLevel, std::string_view) {});
    RoundFigures last;
    double meanSum = 0.0, p99Max = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = openScene(scene);
        auto* mode = GameMode::current<GameModeHighscore>();
        if (!mode || !startPlay(*world, *mode)) {
            state.SkipWithError(("the scene " + scene + " has no scoring game mode that starts").c_str());
            break;
        }
        RoundPlayer player = makePlayer();
        last = RoundFigures{};
        // Room for the longest possible round: push_back then never reallocates inside playRound
        // and adds nothing to the allocation count.
        last.frameSeconds.reserve(kFrameLimit);
        state.ResumeTiming();
        playRound(*world, *mode, player, last);
        state.PauseTiming();
        auto sorted = last.frameSeconds;
        std::sort(sorted.begin(), sorted.end());
        if (!sorted.empty()) {
            double sum = 0.0;
            for (double s : sorted) sum += s;
            meanSum += sum / static_cast<double>(sorted.size());
            // The index is rounded down: 2700 sorted frames give 2700 * 99 / 100 = 2673. The
            // counter keeps the worst p99 of the rounds, not their average.
            p99Max = std::max(p99Max, sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]);
        }
        // Destroyed while the timer is paused, so teardown is not measured.
        world.reset();
        state.ResumeTiming();
    }
    setLogSink(previous);
    report(state, last, meanSum, p99Max);
}

} // namespace yb
