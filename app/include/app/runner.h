#pragma once
// The headless runner: the whole game with no window and no sound device, advanced frame by
// frame at a fixed step and driven by an input script. It prints the game's log to stdout.
#include "app/options.h"

#include <functional>
#include <string>

namespace yb {

class World;
namespace script {
struct AdReady;
struct AdResult;
} // namespace script

// How the game runs: in a window with sound, or headless (no window, no sound device, adverts
// and the clock as the script says).
enum class RunMode { Window, Headless };

// What the runner asks of the game it runs. Everything but setUp may stay empty; the script
// events that need a missing hook log an error line and the run goes on.
struct GameHooks {
    // Registers components, resource roots, the scene source and services on a fresh world.
    std::function<void(World&, RunMode)> setUp;
    // The scripted advertising service.
    std::function<void(World&, const script::AdReady&)> adReady;
    std::function<void(World&, const script::AdResult&)> adResult;
};

// Runs the game headless as the options say. Returns the process's exit status: 0 unless the
// run itself failed (an unreadable or malformed input script, a start scene that does not
// exist, a screenshot that could not be written).
int runHeadless(const Options& options, const GameHooks& game);

// Runs the game in a window until the player quits. Without a display it says so, points to
// --headless and returns 1.
int runWindow(const Options& options, const GameHooks& game);

// Fills a fresh world for a run (seed, clock, language from --lang or else the world's Platform,
// save store, the game's set-up) and returns the scene to start in; empty, after an error line,
// when there is none.
std::string prepareWorld(World& world, const Options& options, const GameHooks& game, RunMode mode);

// The whole program: parses the command line, prints usage or an error, runs the game. What
// main() of the game (and of test builds of it) returns.
int runFromCommandLine(int argc, const char* const* argv, const GameHooks& game);

// Where the save database lives: --data-dir if given, else the platform's preferences folder.
std::string storeFilePath(const Options& options);

} // namespace yb
