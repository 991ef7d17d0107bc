// Fuzz entry for what the runner reads from outside: the input script and the command line. The
// same entry is the input_script fuzz target and is replayed over mutated scripts under GoogleTest
// by tests/app/robustness_test.cpp. It aborts when a parser breaks its own promises.
#include "app/options.h"
#include "app/script.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The message names the broken promise on stderr before the abort ends the process.
void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void checkScript(std::string_view text) {
    const yb::ScriptResult result = yb::parseScript(text);
    // Text without a newline is still one line, and a final newline opens an empty last line:
    // "a\n" counts as 2.
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (std::size_t i = 0; i < result.errors.size(); ++i) {
        const auto& e = result.errors[i];
        require(e.line >= 1 && e.line <= lines, "error lines lie inside the text");
        require(!e.message.empty(), "errors say something");
        // The strict comparison rules out two errors on one line as well as a wrong order.
        require(i == 0 || result.errors[i - 1].line < e.line, "one error per line, in line order");
    }
    require(result.ok() || result.events.empty(), "a script with errors has no events");
    for (std::size_t i = 1; i < result.events.size(); ++i) {
        const auto& a = result.events[i - 1];
        const auto& b = result.events[i];
        // Events may share a time, but each needs a later line than the one before, so ties keep
        // the order of the script.
        require(a.time <= b.time && a.line < b.line, "events in order of time and line");
        // Turning times into frames of 1/60 s must not swap two events; they may fall on the same
        // frame.
        require(yb::dueFrame(a.time, 1.0 / 60.0) <= yb::dueFrame(b.time, 1.0 / 60.0), "frames in order");
    }
}

void checkOptions(std::string_view text) {
    std::vector<std::string> args{"yulebox"};
    // Each line becomes one argument, up to 64 with the program name. min() turns "not found" into
    // the end of the text, after which start is size + 1 and the loop ends. Because start may
    // equal size, empty text gives one empty argument and "a\n" gives "a" and an empty one.
    for (std::size_t start = 0; start <= text.size() && args.size() < 64;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Filled only once `args` is complete, since a growing vector may move its strings and leave
    // these pointers dangling.
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    const yb::OptionsResult result = yb::parseOptions(static_cast<int>(argv.size()), argv.data());
    if (!result.ok() || result.options.help) return;
    const yb::Options& o = result.options;
    require(!(o.frames && o.seconds), "frames and seconds exclude each other");
    // Both are set or neither is: a file without a frame fails, and so does a frame without a
    // file.
    require(o.screenshotFile.empty() == (o.atFrame == 0), "a screenshot has its frame");
    require(o.dt > 0.0, "frames take time");
    const auto limit = yb::frameLimit(o);
    // No limit at all is allowed; a limit of 0 frames is too.
    require(!limit || *limit >= 0, "a run has no negative length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkScript(text);
    checkOptions(text);
    return 0;
}
