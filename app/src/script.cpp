/*
 * Turns the text of an input script into a list of timed events, and picks out those due in a
 * given frame. Each line goes through the tokenizer, then its time is read, its command is looked
 * up in a table, and that command's parser reads the arguments. Problems are collected line by
 * line, so one run reports them all, but a single error leaves the result without events. Accepted
 * events are in time order, which the per-frame lookup relies on.
 */
#include "app/script.h"

#include "numbers.h"

#include "engine/core/numbers.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace yb {
namespace {

// --- Tokens -------------------------------------------------------------------------------------

struct Token {
    // A view into the script text, so a token must not outlive it; the parsers copy what they keep
    // into strings.
    std::string_view text;
    // Kept because the quotes are gone from the text: a bare * means any object in a call, while
    // "*" is an object's name.
    bool quoted = false;
};

// Script text quoted back in messages is cut short, so one absurd line cannot flood the log.
std::string shown(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) return std::string(text);
    return fmt::format("{}...", text.substr(0, kLongest));
}

bool isSpace(char c) {
    // The carriage return counts as space so that lines ending in CR LF parse like the others. A
    // newline never gets here, since parseScript splits on it.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits a line into tokens up to a comment; returns what is wrong, or nothing.
std::string tokenize(std::string_view line, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            // There are no escapes: a name runs to the next quote, and a # inside it is part of
            // the name. An empty pair of quotes makes an empty token, which Args::name turns down
            // later.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return "a quoted name has no closing quote";
            const std::string_view inside = line.substr(i + 1, close - i - 1);
            i = close + 1;
            // Without this check "A"B would silently become two tokens.
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                return fmt::format("expected a space after \"{}\"", shown(inside));
            }
            out.push_back({inside, true});
        } else {
            const std::size_t start = i;
            // A # ends a bare word even without a space before it, so quit#now reads as quit.
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') return fmt::format("stray quote in '{}'", shown(line.substr(start)));
                ++i;
            }
            out.push_back({line.substr(start, i - start), false});
        }
    }
    return {};
}

// --- Arguments ----------------------------------------------------------------------------------

bool isIdentifier(std::string_view text) {
    // Plain ASCII ranges keep the answer independent of the locale.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The empty test has to come first, since text[0] is read right after it.
    return !text.empty() && letter(text[0]) &&
           std::all_of(text.begin(), text.end(), [&](char c) { return letter(c) || digit(c); });
}

// The arguments after the command word. Readers return nothing once something is wrong and keep
// the first problem for the line's error.
class Args {
public:
    // Holds a view of the line's tokens and reads them by index without a bounds check.
    // parseAction compares the count with the command's limits before making one, and a parser
    // with optional arguments checks size() itself.
    explicit Args(std::span<const Token> tokens) : tokens_(tokens) {}

    std::size_t size() const { return tokens_.size(); }
    bool isWord(std::size_t i, std::string_view text) const {
        return !tokens_[i].quoted && tokens_[i].text == text;
    }
    const std::string& error() const { return error_; }
    void fail(std::string message) {
        // Later problems are dropped, so a parser may call several readers in a row and test the
        // results afterwards; the message still names the first fault.
        if (error_.empty()) error_ = std::move(message);
    }

    std::optional<std::string_view> word(std::size_t i, std::string_view what) {
        if (tokens_[i].quoted) {
            fail(fmt::format("{} is written without quotes, found \"{}\"", what, shown(tokens_[i].text)));
            return std::nullopt;
        }
        return tokens_[i].text;
    }

    std::optional<std::string_view> name(std::size_t i, std::string_view what) {
        if (!tokens_[i].quoted) {
            fail(fmt::format("{} goes in quotes, found '{}'", what, shown(tokens_[i].text)));
            return std::nullopt;
        }
        if (tokens_[i].text.empty()) {
            fail(fmt::format("{} is empty", what));
            return std::nullopt;
        }
        return tokens_[i].text;
    }

    std::optional<float> number(std::size_t i, std::string_view what) {
        const auto text = word(i, what);
        if (!text) return std::nullopt;
        const auto value = parseFiniteDouble(*text);
        // A double can be finite and still too large for a float, whose limit is about 3.4e38, so
        // the value is tested again after narrowing.
        if (!value || !std::isfinite(static_cast<float>(*value))) {
            fail(fmt::format("{} must be a number, found '{}'", what, shown(*text)));
            return std::nullopt;
        }
        return static_cast<float>(*value);
    }

    std::optional<glm::vec2> point(std::size_t i) {
        // Both coordinates are read before either is tested. If both are bad, the message is about
        // X.
        const auto x = number(i, "X");
        const auto y = number(i + 1, "Y");
        if (!x || !y) return std::nullopt;
        return glm::vec2(*x, *y);
    }

    // One of a fixed set of words, as its index.
    template <std::size_t N>
    std::optional<std::size_t> choice(std::size_t i, std::string_view what,
                                      const std::array<std::string_view, N>& words) {
        const auto text = word(i, what);
        if (!text) return std::nullopt;
        const auto it = std::find(words.begin(), words.end(), *text);
        if (it == words.end()) {
            fail(fmt::format("{} must be {}, found '{}'", what, fmt::join(words, "|"), shown(*text)));
            return std::nullopt;
        }
        // Some callers cast this index straight to an enum, so their word lists must keep the
        // order of the enum's values.
        return static_cast<std::size_t>(it - words.begin());
    }

private:
    std::span<const Token> tokens_;
    std::string error_;
};

// --- Commands -----------------------------------------------------------------------------------

using Parse = std::optional<script::Action> (*)(Args&);

// One row of the command table. The argument limits count tokens after the command word, and parse
// runs only when the count is within them.
struct Command {
    std::string_view name;
    std::string_view usage; // the arguments, as the header documents them
    std::size_t minArgs, maxArgs;
    Parse parse;
};

std::optional<script::Action> parseKey(Args& args) {
    const auto text = args.word(0, "the key name");
    if (!text) return std::nullopt;
    const auto key = keyFromName(*text);
    if (!key) {
        args.fail(fmt::format("'{}' is not a key name", shown(*text)));
        return std::nullopt;
    }
    auto action = script::KeyAction::Tap;
    // The key name alone is a tap; a second word picks one half of it. The table allows two
    // arguments at most, so no other count needs handling.
    if (args.size() == 2) {
        const auto which = args.choice(1, "the key action", std::array<std::string_view, 2>{"down", "up"});
        if (!which) return std::nullopt;
        action = *which == 0 ? script::KeyAction::Down : script::KeyAction::Up;
    }
    return script::KeyPress{*key, action};
}

std::optional<script::Action> parseTouch(Args& args) {
    const auto idText = args.word(0, "the finger id");
    if (!idText) return std::nullopt;
    // Parsed as a whole number rather than through number(), so an id such as 1.5 is refused
    // instead of being rounded.
    const auto id = parseNumber<std::int64_t>(*idText);
    if (!id || *id < 0) {
        args.fail(fmt::format("the finger id must be a whole number from 0, found '{}'", shown(*idText)));
        return std::nullopt;
    }
    const auto action =
        args.choice(1, "the touch action", std::array<std::string_view, 3>{"down", "move", "up"});
    const auto at = args.point(2);
    // The action and the point have both been read by now, and the first of them to fail has left
    // its message. The cast maps down, move and up to 0, 1 and 2.
    if (!action || !at) return std::nullopt;
    return script::TouchEvent{*id, static_cast<script::TouchAction>(*action), *at};
}

std::optional<script::Action> parseCall(Args& args) {
    // Left empty for a bare *, which makes the player search the whole scene for the component.
    std::optional<std::string> object;
    if (!args.isWord(0, "*")) {
        const auto named = args.name(0, "the object");
        if (!named) return std::nullopt;
        object = std::string(*named);
    }
    const auto target = args.word(1, "Component.operation");
    if (!target) return std::nullopt;
    // Without a dot, substr takes the whole word as the component and the operation stays empty,
    // which fails the identifier test. In A.b.c the operation would be b.c, and its dot fails the
    // same test.
    const auto dot = target->find('.');
    const auto component = target->substr(0, dot);
    const auto operation = dot == std::string_view::npos ? std::string_view{} : target->substr(dot + 1);
    if (!isIdentifier(component) || !isIdentifier(operation)) {
        args.fail(fmt::format("expected Component.operation, found '{}'", shown(*target)));
        return std::nullopt;
    }
    return script::Call{std::move(object), std::string(component), std::string(operation)};
}

// click and tap: one quoted object name or path.
template <class Event> std::optional<script::Action> parseTarget(Args& args) {
    const auto target = args.name(0, "the object");
    if (!target) return std::nullopt;
    // The target is only checked for being a quoted, non-empty name. Whether such an object exists
    // is found out when the event is played.
    return Event{std::string(*target)};
}

std::optional<script::Action> parseSwipe(Args& args) {
    const auto target = args.name(0, "the object");
    // DX and DY are fractions of the screen, not pixels: the player multiplies them by its size,
    // so a DX of 0.5 on a screen 800 wide moves 400 pixels.
    const auto dx = args.number(1, "DX"), dy = args.number(2, "DY");
    if (!target || !dx || !dy) return std::nullopt;
    return script::Swipe{std::string(*target), glm::vec2(*dx, *dy)};
}

std::optional<script::Action> parseAd(Args& args) {
    const auto which = args.choice(0, "the ad event", std::array<std::string_view, 2>{"ready", "result"});
    if (!which) return std::nullopt;
    // The index doubles as the number of further words: ready is 0 and stands alone, result is 1
    // and needs an outcome after it. The table's limits of 1 to 2 can't express this.
    if (args.size() != *which + 1) {
        args.fail(*which == 0 ? "expected: ad ready" : "expected: ad result completed|skipped|failed");
        return std::nullopt;
    }
    if (*which == 0) return script::AdReady{};
    const auto outcome =
        args.choice(1, "the ad result", std::array<std::string_view, 3>{"completed", "skipped", "failed"});
    if (!outcome) return std::nullopt;
    return script::AdResult{static_cast<script::AdOutcome>(*outcome)};
}

// The unknown-event message lists the commands in this order. The array size must match the number
// of rows: too few rows would leave blank entries at the end, and too many would not compile.
const std::array<Command, 13> kCommands = {{
    {"press", "X Y", 2, 2,
     [](Args& a) -> std::optional<script::Action> {
         const auto p = a.point(0);
         if (!p) return std::nullopt;
         return script::Press{*p};
     }},
    {"move", "X Y", 2, 2,
     [](Args& a) -> std::optional<script::Action> {
         const auto p = a.point(0);
         if (!p) return std::nullopt;
         return script::Move{*p};
     }},
    {"release", "", 0, 0, [](Args&) -> std::optional<script::Action> { return script::Release{}; }},
    {"touch", "ID down|move|up X Y", 4, 4, parseTouch},
    {"key", "NAME [down|up]", 1, 2, parseKey},
    {"tilt", "X Y Z", 3, 3,
     [](Args& a) -> std::optional<script::Action> {
         const auto x = a.number(0, "X"), y = a.number(1, "Y"), z = a.number(2, "Z");
         if (!x || !y || !z) return std::nullopt;
         return script::Tilt{glm::vec3(*x, *y, *z)};
     }},
    {"click", "\"Name or/Path\"", 1, 1, parseTarget<script::Click>},
    {"tap", "\"Name or/Path\"", 1, 1, parseTarget<script::Tap>},
    {"swipe", "\"Name or/Path\" DX DY", 3, 3, parseSwipe},
    {"call", "\"object\"|* Component.operation", 2, 2, parseCall},
    {"ad", "ready | ad result completed|skipped|failed", 1, 2, parseAd},
    {"prefs", "", 0, 0, [](Args&) -> std::optional<script::Action> { return script::Prefs{}; }},
    {"quit", "", 0, 0, [](Args&) -> std::optional<script::Action> { return script::Quit{}; }},
}};

const Command* findCommand(std::string_view name) {
    const auto it =
        std::find_if(kCommands.begin(), kCommands.end(), [name](const Command& c) { return c.name == name; });
    // Points into the constant table, so the result stays valid after the call.
    return it == kCommands.end() ? nullptr : &*it;
}

std::string commandList() {
    std::vector<std::string_view> names;
    for (const auto& c : kCommands)
        names.push_back(c.name);
    return fmt::format("{}", fmt::join(names, ", "));
}

// --- Lines --------------------------------------------------------------------------------------

struct LineOutcome {
    std::optional<ScriptEvent> event; // empty for a blank line or an error
    std::string error;
};

std::optional<script::Action> parseAction(const Token& word, std::span<const Token> rest,
                                          std::string& error) {
    // A quoted word is never taken as a command, so "quit" in quotes is reported as unknown.
    const Command* command = word.quoted ? nullptr : findCommand(word.text);
    if (!command) {
        error = fmt::format("'{}' is not an event; expected one of {}", shown(word.text), commandList());
        return std::nullopt;
    }
    // This check is what lets the parsers index their required arguments freely. For a command
    // with alternatives the usage string repeats the command word, so the message reads: expected:
    // ad ready | ad result and so on.
    if (rest.size() < command->minArgs || rest.size() > command->maxArgs) {
        error = command->usage.empty() ? fmt::format("'{}' takes nothing after it", command->name)
                                       : fmt::format("expected: {} {}", command->name, command->usage);
        return std::nullopt;
    }
    Args args(rest);
    auto action = command->parse(args);
    // A parser that returns nothing must have called fail. With an empty error the line would look
    // blank to parseScript and be skipped without a word.
    error = args.error();
    return action;
}

LineOutcome parseLine(std::string_view line, int number) {
    std::vector<Token> tokens;
    if (std::string problem = tokenize(line, tokens); !problem.empty()) return {std::nullopt, problem};
    // A blank line, or one with just a comment, gives neither an event nor an error.
    if (tokens.empty()) return {};

    // A quoted time is refused even if it holds a number.
    const auto time = tokens[0].quoted ? std::nullopt : parseFiniteDouble(tokens[0].text);
    if (!time || *time < 0.0) {
        return {std::nullopt, fmt::format("a line starts with its time in seconds from 0, found '{}'",
                                          shown(tokens[0].text))};
    }
    if (tokens.size() < 2) return {std::nullopt, fmt::format("no event after the time {}", tokens[0].text)};

    std::string error;
    auto action = parseAction(tokens[1], std::span(tokens).subspan(2), error);
    if (!action) return {std::nullopt, std::move(error)};
    // The line number travels with the event so that a later line out of order can name it.
    return {ScriptEvent{*time, number, std::move(*action)}, {}};
}

} // namespace

ScriptResult parseScript(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Some editors put this mark at the start of UTF-8 files; left in, it would become part of the
    // first line's time and make it unreadable.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    ScriptResult result;
    std::optional<ScriptEvent> previous;
    int number = 0;
    // The <= gives the text after the last newline its own turn, even when it is empty. On the
    // last line end is text.size(), so start becomes one more than that and the loop stops.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++number;
        LineOutcome outcome = parseLine(text.substr(start, end - start), number);
        start = end + 1;
        if (!outcome.error.empty()) {
            result.errors.push_back({number, std::move(outcome.error)});
            continue;
        }
        if (!outcome.event) continue;
        // Equal times are allowed and keep their order in the file. The comparison is with the
        // last accepted event: with times 1, 0.5 and 0.7, both later lines are reported against
        // the first.
        if (previous && outcome.event->time < previous->time) {
            result.errors.push_back(
                {number, fmt::format("time {} is before {}, the time of line {}", outcome.event->time,
                                     previous->time, previous->line)});
            continue;
        }
        // Copied before the next line moves the event away.
        previous = outcome.event;
        result.events.push_back(std::move(*outcome.event));
    }
    // A script with any error yields no events at all, so half of it can't be played by mistake.
    if (!result.ok()) result.events.clear();
    return result;
}

ScriptResult loadScriptFile(const std::string& path) {
    std::error_code ec;
    std::ifstream file;
    // The type is checked first because opening a directory as a stream succeeds on some
    // platforms. Binary mode leaves line endings as they are, and the tokenizer skips the carriage
    // returns.
    if (std::filesystem::is_regular_file(path, ec)) file.open(path, std::ios::binary);
    std::ostringstream text;
    if (file.is_open()) text << file.rdbuf();
    // An empty file is not an error: copying nothing sets the fail bit on text, not on file, and
    // the result parses as an empty script.
    if (!file.is_open() || file.bad()) {
        ScriptResult result;
        result.errors.push_back({0, fmt::format("cannot read the input script {}", path)});
        return result;
    }
    return parseScript(text.str());
}

std::int64_t dueFrame(double time, double dt) {
    return detail::framesStartingBefore(time, dt);
}

std::span<const ScriptEvent> eventsForFrame(std::span<const ScriptEvent> events, std::int64_t frame,
                                            double dt) {
    const auto before = [&](const ScriptEvent& e) { return dueFrame(e.time, dt) < frame; };
    const auto upTo = [&](const ScriptEvent& e) { return dueFrame(e.time, dt) <= frame; };
    // Two binary searches find the run of events due in exactly this frame, which needs the events
    // sorted by time, as parseScript leaves them. Because the runner steps through the frames one
    // by one, an event is not delivered twice.
    const auto first = std::partition_point(events.begin(), events.end(), before);
    const auto last = std::partition_point(first, events.end(), upTo);
    // A view into the caller's events, valid as long as they are, and empty when nothing is due.
    return {first, last};
}

} // namespace yb
