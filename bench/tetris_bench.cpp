// One whole falling-block round, headless, as the game runs it: the real scene and templates,
// frames of 1/60 s, and a scripted player that drags each block sideways, turns every other one
// and swipes it down fast, until the 45 seconds run out. One iteration is one round.
#include "app/game.h"
#include "app/runner.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "gamemode/game_mode_highscore.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace yb;

constexpr float kFrame = 1.0f / 60.0f;

// Where the player's pointer is in frame `f` of its 72-frame cycle (one block each): a drag,
// on even cycles a tap, then a quick downward swipe. Returns false when the pointer is up.
bool pointerAt(int cycle, int f, glm::vec2& pos) {
    static constexpr std::array<int, 10> columns = {-5, -3, -1, 1, 3, -4, 2, 0, -2, 4};
    const float dx = static_cast<float>(columns[static_cast<std::size_t>(cycle) % columns.size()]) * 25.7f;
    if (f <= 6) {
        pos = {640.0f + dx * static_cast<float>(std::min(f, 4)) / 4.0f, 400.0f};
        return f < 6;
    }
    if (cycle % 2 == 0 && f >= 18 && f <= 23) {
        pos = {640.0f, 400.0f};
        return f < 23;
    }
    if (f >= 36 && f <= 42) {
        pos = {640.0f, f >= 39 ? 320.0f : 400.0f};
        return f < 42;
    }
    return false;
}

void BM_TetrisRound(benchmark::State& state) {
    const LogSink previous = setLogSink([](LogLevel, std::string_view) {});
    const GameHooks game = yuleboxGame();
    int score = 0;
    long frames = 0;
    for (auto _ : state) {
        World world;
        game.setUp(world, RunMode::Headless);
        world.loadScene("game_tetris");
        auto& input = world.service<Input>();
        auto* mode = GameMode::current<GameModeHighscore>();
        if (!mode || !mode->m_menu) {
            state.SkipWithError("the game_tetris scene has no scoring game mode with a menu");
            break;
        }
        mode->m_menu->startGame();
        bool held = false;
        for (long f = 0; mode->eGameMode() != GameState::Finished; ++f) {
            input.beginFrame();
            glm::vec2 pos;
            const bool down = pointerAt(static_cast<int>(f / 72), static_cast<int>(f % 72), pos);
            if (down && !held) input.onPointerDown(pos);
            else if (down) input.onPointerMove(pos);
            else if (held) input.onPointerUp(pos);
            held = down;
            world.frame(kFrame);
            ++frames;
        }
        score = mode->iScore();
    }
    setLogSink(previous);
    state.counters["score"] = score;
    state.counters["frames_per_round"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TetrisRound)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
