// Soak run of one game: several rounds of its scene, each loaded afresh through the loading
// screen, started from the start panel and played with seeded random touches, drags, swipes, the
// back key and pause. Under the sanitiser build any report or leak fails the run. At the end it
// compares the memory after round 2 with that after the last round: a game that keeps something
// per round grows.
//   yulebox_soak SCENE ROUNDS SEED
#include "../scenarios/scenario_main.h"

#include "engine/core.h"
#include "gamemode/game_mode_highscore.h"
#include "shell/loading_screen.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define YB_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YB_SOAK_ASAN 1
#endif
#endif
#ifdef YB_SOAK_ASAN
// From the sanitiser's runtime (g++ ships no header for it): bytes in live allocations.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace yb {
namespace {

constexpr double kRoundSeconds = 8.0;
constexpr double kDt = 1.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720; // the headless screen
// What a round may keep beyond the round before: caches that settle and allocator slack, far
// below what a per-round leak of a scene's objects, pictures or sounds would add.
constexpr double kAllowedGrowthMiB = 4.0;

struct Memory {
    double residentMiB = 0;
    double heapMiB = 0; // bytes in live allocations; what the sanitiser build can tell exactly
};

Memory measure() {
    Memory m;
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    m.residentMiB = double(resident) * 4096.0 / (1024.0 * 1024.0);
#ifdef YB_SOAK_ASAN
    m.heapMiB = double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#endif
    return m;
}

// A seeded player: within each round, the start button, then random gestures anywhere on the
// screen, now and then the back key or the pause button followed by resume.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : m_rng(seed) {}

    std::string script(int rounds) {
        std::string text;
        for (int round = 0; round < rounds; ++round) {
            const double start = round * kRoundSeconds;
            // The first round starts at once; later ones after the loading screen's fade.
            const double play = start + (round == 0 ? 0.5 : 2.0);
            line(text, play, "click \"Button Start\"");
            for (double t = play + 0.6; t < start + kRoundSeconds - 0.5; t += uniform(0.15, 0.6))
                t = gesture(text, t);
        }
        return text;
    }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    double x() { return uniform(0, kWidth); }
    double y() { return uniform(0, kHeight); }

    static void line(std::string& text, double t, std::string_view event) {
        text += fmt::format("{:.4f} {}\n", t, event);
    }

    // Writes one gesture starting at `t`; returns when it ends.
    double gesture(std::string& text, double t) {
        switch (below(10)) {
        case 0:
        case 1:
        case 2: { // tap
            line(text, t, fmt::format("press {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.05, "release");
            return t + 0.05;
        }
        case 3:
        case 4: { // drag in small steps
            double px = x(), py = y();
            line(text, t, fmt::format("press {:.0f} {:.0f}", px, py));
            const int steps = 3 + below(8);
            for (int i = 1; i <= steps; ++i) {
                px += uniform(-60, 60), py += uniform(-60, 60);
                line(text, t + i * 0.03, fmt::format("move {:.0f} {:.0f}", px, py));
            }
            line(text, t + (steps + 1) * 0.03, "release");
            return t + (steps + 1) * 0.03;
        }
        case 5: { // swipe: far and fast
            line(text, t, fmt::format("press {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.05, fmt::format("move {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.1, "release");
            return t + 0.1;
        }
        case 6: { // two fingers
            line(text, t, fmt::format("touch 1 down {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.05, fmt::format("touch 2 down {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.15, fmt::format("touch 1 move {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.2, fmt::format("touch 2 up {:.0f} {:.0f}", x(), y()));
            line(text, t + 0.25, fmt::format("touch 1 up {:.0f} {:.0f}", x(), y()));
            return t + 0.25;
        }
        case 7: { // tilt
            line(text, t, fmt::format("tilt {:.2f} {:.2f} -1", uniform(-1, 1), uniform(-1, 1)));
            return t;
        }
        case 8: { // pause, then resume
            line(text, t, "click \"Button Pause\"");
            line(text, t + 0.6, "click \"Button Resume\"");
            return t + 0.6;
        }
        default: { // the back key
            line(text, t, "key Escape");
            return t;
        }
        }
    }

    std::mt19937 m_rng;
};

// Loads the game afresh at the end of every round and measures memory there.
class Rounds : public FrameHooks {
public:
    Rounds(std::string scene, int rounds) : m_scene(std::move(scene)), m_rounds(rounds) {}

    void gui(World& world) override {
        const auto frame = world.time().frame;
        if (frame == 0 || frame % kRoundFrames != 0) return;
        after.push_back(measure());
        report(world);
        if (int(after.size()) < m_rounds)
            if (LoadingScreen* screen = LoadingScreen::instance()) screen->load(m_scene);
    }

    std::vector<Memory> after; // after each round

private:
    // Where the round ended, so that a log shows the game was played and not just loaded.
    void report(World& world) const {
        const GameModeHighscore* mode = GameMode::current<GameModeHighscore>();
        const std::string where =
            mode ? fmt::format("{}, score {}", enumNames(mode->eGameMode())[static_cast<int>(mode->eGameMode())],
                               mode->iScore())
                 : std::string("no game mode");
        logLine(fmt::format("soak round {}: {}: {}", after.size(), world.sceneName(), where));
    }

    static constexpr std::uint64_t kRoundFrames = std::uint64_t(kRoundSeconds / kDt + 0.5);
    std::string m_scene;
    int m_rounds;
};

} // namespace
} // namespace yb

int main(int argc, char** argv) {
    using namespace yb;
    if (argc != 4) {
        std::fprintf(stderr, "usage: yulebox_soak SCENE ROUNDS SEED\n");
        return 2;
    }
    const std::string scene = argv[1];
    const int rounds = std::atoi(argv[2]);
    const auto seed = unsigned(std::strtoul(argv[3], nullptr, 10));
    if (rounds < 3) {
        std::fprintf(stderr, "yulebox_soak: at least 3 rounds, to compare round 2 with a later one\n");
        return 2;
    }

    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / fmt::format("yb-soak-{}-{}", scene, seed);
    fs::create_directories(work / "save");
    const fs::path input = work / "input.txt";
    std::ofstream(input) << RandomPlayer(seed).script(rounds);

    const std::string inputArg = input.string(), saveArg = (work / "save").string();
    const std::string seedArg = std::to_string(seed);
    const std::string secondsArg = fmt::format("{:.3f}", rounds * kRoundSeconds + kDt / 2);
    const char* args[] = {"yulebox",      "--headless", "--scene",   scene.c_str(), "--seed",
                          seedArg.c_str(), "--input",   inputArg.c_str(), "--data-dir", saveArg.c_str(),
                          "--seconds",    secondsArg.c_str(), "--clock", "2026-12-24T18:00:00Z"};
    Rounds watch(scene, rounds);
    std::vector<char*> argvRun;
    for (const char* a : args)
        argvRun.push_back(const_cast<char*>(a));
    const int status = test::runScenarioGame(int(argvRun.size()), argvRun.data(),
                                             [&watch](World& world) { world.addFrameHooks(watch); });
    fs::remove_all(work);
    if (status != 0) return status;

    const auto& after = watch.after;
    if (int(after.size()) != rounds) {
        std::fprintf(stderr, "soak %s: %zu of %d rounds ran\n", scene.c_str(), after.size(), rounds);
        return 1;
    }
    const Memory& second = after[1];
    const Memory& last = after.back();
    std::printf("soak %s: %d rounds of %.0f s; resident %.1f MiB after round 2, %.1f MiB after round %d; "
                "heap in use %.1f MiB, %.1f MiB\n",
                scene.c_str(), rounds, kRoundSeconds, second.residentMiB, last.residentMiB, rounds, second.heapMiB,
                last.heapMiB);
    // The sanitiser build knows the live heap exactly; elsewhere resident memory is what there is.
#ifdef YB_SOAK_ASAN
    const double growth = last.heapMiB - second.heapMiB;
#else
    const double growth = last.residentMiB - second.residentMiB;
#endif
    if (growth > kAllowedGrowthMiB) {
        std::fprintf(stderr, "soak %s: memory grew by %.1f MiB from round 2 to round %d\n", scene.c_str(), growth,
                     rounds);
        return 1;
    }
    return 0;
}
