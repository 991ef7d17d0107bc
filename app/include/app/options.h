#pragma once
// The game's command line, shared by the desktop game and its headless runner:
//
//   yulebox [--headless] [--scene NAME] [--frames N | --seconds S] [--dt SECONDS] [--seed N]
//           [--data-dir DIR] [--clock 2026-12-10T08:00:00Z] [--lang de|en] [--input FILE]
//           [--screenshot FILE --at-frame N] [--screen WxH] [--help]
//
// An option takes its value as the next argument or after "=" ("--frames=600"). Each option may be
// given once; values may not be empty.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace yb {

struct Options {
    bool help = false; // --help or -h: everything else on the line was ignored
    bool headless = false;
    std::string scene;                  // empty: the build's first scene
    std::optional<std::int64_t> frames; // >= 0
    std::optional<double> seconds;      // >= 0; excludes frames
    double dt = 1.0 / 60.0;             // real seconds per frame, > 0
    std::optional<std::uint64_t> seed;
    std::string dataDir;               // empty: the platform's folder for preferences
    std::optional<std::int64_t> clock; // device universal time at start, Unix seconds
    std::string lang;                  // "de", "en", or empty for the device's language
    std::string inputFile;             // empty: no input script
    std::string screenshotFile;        // empty: no screenshot
    std::int64_t atFrame = 0;          // the frame to shoot, counted from 1; set with screenshotFile
    std::pair<int, int> screen{1280, 720}; // headless screen size in pixels (portrait: 720x1280)

    bool operator==(const Options&) const = default;
};

struct OptionsResult {
    Options options;
    std::string error; // one line naming the option and what is wrong; empty on success
    bool ok() const { return error.empty(); }
};

// argv[0] is the program's name and is not read. Never throws and never exits.
OptionsResult parseOptions(int argc, const char* const* argv);

// How many frames the run lasts: --frames, or for --seconds the frames of dt that start before that
// time (1 s at 1/60 s is 60 frames), or else up to the screenshot's frame. Empty when none of them
// was given: the run lasts until it quits.
std::optional<std::int64_t> frameLimit(const Options& options);

// "YYYY-MM-DDTHH:MM:SSZ" (universal time, exactly this shape) to Unix seconds; empty if malformed
// or not a real date and time.
std::optional<std::int64_t> parseUtcTime(std::string_view text);

// The text --help prints.
std::string usageText(std::string_view program);

} // namespace yb
