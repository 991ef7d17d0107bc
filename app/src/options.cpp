/*
 * Turns command-line text into an Options value, or into one line saying what is wrong.
 * parseOptions looks for a help request, then walks the arguments, finds each one's rule in a
 * table and lets that rule check and store the value. Rules that tie options together wait until
 * the walk is over, since options may come in any order. Problems travel as strings in which empty
 * means success, and the first one ends the parsing.
 */
#include "app/options.h"

#include "numbers.h"

#include "engine/core/numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>

namespace yb {
namespace {

// Each handler stores its value and returns what is wrong with it, or nothing.
using Apply = std::string (*)(Options&, std::string_view value);

struct OptionRule {
    std::string_view name;
    bool takesValue;
    Apply apply;
};

// Writes out only on success. Callers pass the result of emplace(), so the optional is already
// engaged when the text is refused; parseOptions then drops the whole Options.
std::string nonNegativeInteger(std::string_view value, std::int64_t& out) {
    const auto n = parseNumber<std::int64_t>(value);
    if (!n) return fmt::format("'{}' is not a whole number", value);
    if (*n < 0) return fmt::format("{} is negative", *n);
    out = *n;
    return {};
}

std::string nonNegativeSeconds(std::string_view value, double& out) {
    const auto s = parseFiniteDouble(value);
    if (!s) return fmt::format("'{}' is not a number of seconds", value);
    if (*s < 0.0) return fmt::format("{} is negative", value);
    out = *s;
    return {};
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in Apply. A
// new option needs a row here, a larger array size and its own line in usageText. --help has no
// row because parseOptions handles it before any lookup.
const std::array<OptionRule, 13> kOptions = {{
    {"--headless", false,
     [](Options& o, std::string_view) {
         o.headless = true;
         return std::string{};
     }},
    {"--scene", true,
     [](Options& o, std::string_view v) {
         o.scene = v;
         return std::string{};
     }},
    {"--frames", true,
     [](Options& o, std::string_view v) { return nonNegativeInteger(v, o.frames.emplace()); }},
    {"--seconds", true,
     [](Options& o, std::string_view v) { return nonNegativeSeconds(v, o.seconds.emplace()); }},
    {"--dt", true,
     [](Options& o, std::string_view v) {
         // Zero is refused too: framesStartingBefore returns 0 for such a step, so a run given by
         // --seconds would last no frames.
         const auto dt = parseFiniteDouble(v);
         if (!dt || *dt <= 0.0) return fmt::format("'{}' is not a positive number of seconds", v);
         o.dt = *dt;
         return std::string{};
     }},
    {"--seed", true,
     [](Options& o, std::string_view v) {
         o.seed = parseNumber<std::uint64_t>(v);
         return o.seed ? std::string{} : fmt::format("'{}' is not a whole number from 0", v);
     }},
    {"--data-dir", true,
     [](Options& o, std::string_view v) {
         o.dataDir = v;
         return std::string{};
     }},
    {"--clock", true,
     [](Options& o, std::string_view v) {
         o.clock = parseUtcTime(v);
         return o.clock ? std::string{}
                        : fmt::format("'{}' is not a universal time like 2026-12-10T08:00:00Z", v);
     }},
    {"--lang", true,
     [](Options& o, std::string_view v) {
         if (v != "de" && v != "en") return fmt::format("'{}' is not one of de, en", v);
         o.lang = v;
         return std::string{};
     }},
    {"--input", true,
     [](Options& o, std::string_view v) {
         o.inputFile = v;
         return std::string{};
     }},
    {"--screenshot", true,
     [](Options& o, std::string_view v) {
         o.screenshotFile = v;
         return std::string{};
     }},
    {"--at-frame", true,
     [](Options& o, std::string_view v) {
         // Starting at 1 leaves 0 free to mean "not given" in checkCombination.
         const auto n = parseNumber<std::int64_t>(v);
         if (!n || *n < 1) return fmt::format("'{}' is not a frame number from 1", v);
         o.atFrame = *n;
         return std::string{};
     }},
    {"--screen", true,
     [](Options& o, std::string_view v) {
         // 720x1280 splits at index 3. Without an x the first part is the whole text and the
         // height stays empty, so 720 alone is refused.
         const auto x = v.find('x');
         const auto w = parseNumber<std::int64_t>(v.substr(0, x));
         const auto h = x == std::string_view::npos ? std::nullopt : parseNumber<std::int64_t>(v.substr(x + 1));
         // The range, 16 to 8192 inclusive, is checked while the numbers are still 64 bits wide,
         // so the casts to int below lose nothing.
         if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
             return fmt::format("'{}' is not a screen size like 720x1280", v);
         o.screen = {static_cast<int>(*w), static_cast<int>(*h)};
         return std::string{};
     }},
}};

const OptionRule* findOption(std::string_view name) {
    const auto it = std::find_if(kOptions.begin(), kOptions.end(),
                                 [name](const OptionRule& rule) { return rule.name == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

// Rules that tie options together, checked once every option is read.
std::string checkCombination(const Options& o) {
    if (o.frames && o.seconds) return "--frames and --seconds exclude each other";
    if (!o.screenshotFile.empty() && o.atFrame == 0) return "--screenshot needs --at-frame N";
    if (o.screenshotFile.empty() && o.atFrame != 0) return "--at-frame needs --screenshot FILE";
    const auto limit = frameLimit(o);
    // With --seconds 1 at the default step the limit is 60, so --at-frame 61 is refused. With
    // neither --frames nor --seconds the limit is atFrame itself and the test passes.
    if (o.atFrame != 0 && limit && o.atFrame > *limit) {
        return fmt::format("--at-frame {} is after the last frame ({})", o.atFrame, *limit);
    }
    return {};
}

// Returns default options with the message, so values stored before the error never reach the
// caller.
OptionsResult failure(std::string message) {
    return {Options{}, std::move(message)};
}

} // namespace

OptionsResult parseOptions(int argc, const char* const* argv) {
    // Runs first so that help wins over mistakes elsewhere on the line. It also sees arguments
    // meant as values, so --scene --help shows the help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            OptionsResult result;
            result.options.help = true;
            return result;
        }
    }

    Options options;
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "=" splits: --scene=a=b gives the value a=b. Without one, equals is npos
        // and the name is the whole argument.
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionRule* rule = arg.starts_with("--") ? findOption(name) : nullptr;
        if (!rule) {
            if (arg.starts_with("-")) return failure(fmt::format("unknown option {} (see --help)", name));
            return failure(fmt::format("unexpected argument '{}' (see --help)", arg));
        }
        // Keyed by the rule's name, so --frames 5 and --frames=6 count as the same option.
        if (!seen.insert(rule->name).second) return failure(fmt::format("{} is given twice", rule->name));

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!rule->takesValue) return failure(fmt::format("{} takes no value", rule->name));
            value = arg.substr(equals + 1);
        } else if (rule->takesValue) {
            if (i + 1 >= argc) return failure(fmt::format("{} needs a value", rule->name));
            // Takes the next argument even if it starts with dashes, and moves i past it so that
            // it is not read as an option.
            value = argv[++i];
        }
        if (rule->takesValue && value.empty()) return failure(fmt::format("{} needs a value", rule->name));

        if (std::string problem = rule->apply(options, value); !problem.empty()) {
            return failure(fmt::format("{}: {}", rule->name, problem));
        }
    }
    if (std::string problem = checkCombination(options); !problem.empty()) return failure(problem);
    return {options, {}};
}

// If both are set in an Options filled in by hand, frames wins over seconds; parseOptions lets no
// such pair through.
std::optional<std::int64_t> frameLimit(const Options& options) {
    if (options.frames) return options.frames;
    if (options.seconds) return detail::framesStartingBefore(*options.seconds, options.dt);
    // A picture is what such a run is for; nothing after it would be seen.
    if (!options.screenshotFile.empty()) return options.atFrame;
    return std::nullopt;
}

std::optional<std::int64_t> parseUtcTime(std::string_view text) {
    // Positions of the fields in "YYYY-MM-DDTHH:MM:SSZ" and the separators between them.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    // The loop below indexes text by the positions of kShape, so the lengths must match first.
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto field = [text](std::size_t at, std::size_t length) {
        // Dereferenced without a test because the shape check has already proved each field to be
        // digits.
        return static_cast<int>(*parseNumber<std::int64_t>(text.substr(at, length)));
    };
    using namespace std::chrono;
    const year_month_day date{year{field(0, 4)}, month{static_cast<unsigned>(field(5, 2))},
                              day{static_cast<unsigned>(field(8, 2))}};
    const int h = field(11, 2), m = field(14, 2), s = field(17, 2);
    // date.ok() refuses days that do not exist, such as 30 February. A leap second written as 60
    // is refused too.
    if (!date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    // Counted from the start of 1970: 1970-01-02T00:00:01Z gives 86400 + 1 = 86401, and earlier
    // dates come out negative.
    const sys_seconds at = sys_days{date} + hours{h} + minutes{m} + seconds{s};
    return at.time_since_epoch().count();
}

std::string usageText(std::string_view program) {
    return fmt::format(
        "usage: {} [options]\n"
        "  --headless                 no window and no sound; run frame by frame and print the log\n"
        "  --scene NAME               start at this scene instead of the first\n"
        "  --frames N                 run N frames, then quit\n"
        "  --seconds S                run the frames that start within S seconds, then quit\n"
        "  --dt SECONDS               real seconds per frame (default 1/60)\n"
        "  --seed N                   seed of the random numbers\n"
        "  --data-dir DIR             folder of the saved data\n"
        "  --clock YYYY-MM-DDTHH:MM:SSZ   the device's universal time at start\n"
        "  --lang de|en               the device's language\n"
        "  --input FILE               input script to play\n"
        "  --screenshot FILE          save a picture of frame N (needs --at-frame N, from 1); without\n"
        "                             --frames or --seconds the run ends after that frame\n"
        "  --at-frame N\n"
        "  --screen WxH               headless screen size in pixels (default 1280x720)\n"
        "  --help                     show this text\n",
        program);
}

} // namespace yb
