#pragma once
// One whole round of a game scene as a benchmark: the real game headless, frames of 1/60 s from
// the start button to the finish, and a scripted player. Every game reports the same figures:
//   per_frame_mean, per_frame_p99  CPU seconds of one frame (the thread's own time)
//   allocs_per_frame               heap allocations a frame (not counted in sanitiser builds)
//   frames, score                  of the last round
// A game's bench/round_bench.cpp is its player and one YB_ROUND_BENCHMARK line.
#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace yb {

class World;

// What the player may do in a frame, before the frame runs. A tap presses now and releases in
// the next frame, where the pointer stands then.
class RoundPointer {
public:
    explicit RoundPointer(World& world) : m_world(world) {}

    World& world() const { return m_world; }
    // Frames since play was started.
    std::uint64_t frame() const { return m_frame; }
    bool held() const { return m_held; }

    void down(glm::vec2 pixel);
    void moveTo(glm::vec2 pixel);
    void up();
    void tap(glm::vec2 pixel);
    // Taps where the main camera shows `point`; nothing when there is no main camera.
    void tapWorld(glm::vec3 point);
    // The pixel where the main camera shows `point` (the screen centre without a camera).
    glm::vec2 pixelOf(glm::vec3 point) const;

    // Called by the round between frames.
    void beginFrame(std::uint64_t frame);

private:
    World& m_world;
    std::uint64_t m_frame = 0;
    bool m_held = false;
    bool m_releaseNext = false;
    glm::vec2 m_at{0.0f};
};

using RoundPlayer = std::function<void(RoundPointer&)>;

// A fresh player for every round, so a player may keep state between frames.
using RoundPlayerFactory = std::function<RoundPlayer()>;

// Plays `scene` round after round (seed 7, a 1280x720 screen) while the benchmark wants more.
void runRound(benchmark::State& state, const std::string& scene, const RoundPlayerFactory& makePlayer);

} // namespace yb

// Registers BM_Round/<scene> with five rounds.
#define YB_ROUND_BENCHMARK(scene, makePlayer)                                                                 \
    static const auto* yb_round_benchmark_ = ::benchmark::RegisterBenchmark(                                  \
        "BM_Round/" scene, [](::benchmark::State& state) { ::yb::runRound(state, scene, makePlayer); })       \
        ->Unit(::benchmark::kMillisecond)->Iterations(5)
