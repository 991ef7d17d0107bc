/*
 * Checks the language of input scripts from text to playback. Tables of single lines fix which
 * event a line gives or which message a mistake gets; whole scripts then test line numbers, time
 * order and the rule that one error empties the event list. The last part tests how an event's
 * time in seconds picks the frame that plays it: the first one starting at or after that time,
 * with a small tolerance for binary rounding.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace yb {
namespace {

using namespace script;

// --- One line at a time -------------------------------------------------------------------------

struct GoodLine {
    std::string text;
    double time;
    Action action;
};

// Shows the script line itself in a failing case's output.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << c.text;
}

class GoodScriptLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodScriptLine, Parses) {
    const ScriptResult result = parseScript(GetParam().text);
    // GoogleTest evaluates the streamed message just when the check fails, so errors[0] is not
    // touched for a good line, whose error list is empty.
    ASSERT_TRUE(result.ok()) << result.errors[0].message;
    ASSERT_EQ(result.events.size(), 1u);
    // Exact comparison works because the parser and the C++ literal both round the same decimal to
    // the nearest double.
    EXPECT_EQ(result.events[0].time, GetParam().time);
    EXPECT_EQ(result.events[0].line, 1);
    EXPECT_TRUE(result.events[0].action == GetParam().action);
}

// The less obvious rules in this table: a '#' starts a comment even right after a word, but is
// text inside quotes; tabs separate words like spaces; key names ignore case, and a key without
// down or up is a tap. An unquoted * leaves the object open and gives nullopt, while "*" in quotes
// is an object of that name.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodScriptLine,
    ::testing::Values(GoodLine{"1.50 press 640 360          # pointer down", 1.5, Press{{640, 360}}},
                      GoodLine{"1.60 move 700.5 -3", 1.6, Move{{700.5f, -3}}},
                      GoodLine{"1.62 release", 1.62, Release{}},
                      GoodLine{"0 touch 3 down 10 20", 0, TouchEvent{3, TouchAction::Down, {10, 20}}},
                      GoodLine{"0.1 touch 0 move 11 21", 0.1, TouchEvent{0, TouchAction::Move, {11, 21}}},
                      GoodLine{"0.2 touch 3 up 12 22", 0.2, TouchEvent{3, TouchAction::Up, {12, 22}}},
                      GoodLine{"2.00 key Escape", 2, KeyPress{Key::Escape, KeyAction::Tap}},
                      GoodLine{"2 key left down", 2, KeyPress{Key::Left, KeyAction::Down}},
                      GoodLine{"2 key 7 up", 2, KeyPress{Key::Num7, KeyAction::Up}},
                      GoodLine{"3.00 tilt 0.2 0 -1", 3, Tilt{{0.2f, 0, -1}}},
                      GoodLine{"4.00 click \"Button Play\"", 4, Click{"Button Play"}},
                      GoodLine{"4 click \"UI Root/Panel Start/Button #1\" # a '#' inside quotes is text", 4,
                               Click{"UI Root/Panel Start/Button #1"}},
                      GoodLine{"4.10 tap \"Board/Field 5\"", 4.1, Tap{"Board/Field 5"}},
                      GoodLine{"4.2 tap \"Elf\"# a comment", 4.2, Tap{"Elf"}},
                      GoodLine{"4.3 swipe \"Layouts/Gift\" 0.25 -0.1", 4.3, Swipe{"Layouts/Gift", {0.25f, -0.1f}}},
                      GoodLine{"4.50 call \"calendar_door_07\" CalendarDoor.toggle", 4.5,
                               Call{"calendar_door_07", "CalendarDoor", "toggle"}},
                      GoodLine{"4.60 call * MenuStart.clickCalendar", 4.6,
                               Call{std::nullopt, "MenuStart", "clickCalendar"}},
                      GoodLine{"4.7 call \"*\" Menu_2.op_3", 4.7, Call{"*", "Menu_2", "op_3"}},
                      GoodLine{"5.00 ad ready", 5, AdReady{}},
                      GoodLine{"5 ad result completed", 5, AdResult{AdOutcome::Completed}},
                      GoodLine{"5 ad result skipped", 5, AdResult{AdOutcome::Skipped}},
                      GoodLine{"5 ad result failed", 5, AdResult{AdOutcome::Failed}},
                      GoodLine{"6.00 prefs", 6, Prefs{}}, GoodLine{"\t9\tquit\t#done", 9, Quit{}},
                      GoodLine{"9 quit#done", 9, Quit{}}, GoodLine{"1e1 quit", 10, Quit{}}));

struct BadLine {
    std::string text;
    std::string message; // a part of the error
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.text;
}

class BadScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, ReportsItsLine) {
    // The bad line stands between two good ones. This shows that its number is counted correctly,
    // that parsing goes on after it without follow-up errors, and that the good lines are withheld
    // too.
    const ScriptResult result = parseScript("0 prefs\n" + GetParam().text + "\n9 quit\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 2);
    EXPECT_NE(result.errors[0].message.find(GetParam().message), std::string::npos)
        << result.errors[0].message;
    EXPECT_TRUE(result.events.empty()) << "a script with errors is not played";
}

// Numbers must be finite and fit a float, so 1e39 is refused, being above the largest float of
// about 3.4e38. Quotes matter in both directions: an object name needs them, and a number or an
// event word must not have them. A call's target is two identifiers with exactly one dot between
// them, so "Door.a.b" and "9Door.toggle" both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScriptLine,
    ::testing::Values(
        BadLine{"press 1 2", "starts with its time"}, BadLine{"-1 quit", "starts with its time"},
        BadLine{"nan quit", "starts with its time"}, BadLine{"inf quit", "starts with its time"},
        BadLine{"\"1\" quit", "starts with its time"}, BadLine{"1.0", "no event after the time 1.0"},
        BadLine{"1 jump", "'jump' is not an event"}, BadLine{"1 \"quit\"", "is not an event"},
        BadLine{"1 press 1", "expected: press X Y"}, BadLine{"1 press 1 2 3", "expected: press X Y"},
        BadLine{"1 press x 2", "X must be a number, found 'x'"},
        BadLine{"1 move 1 1e39", "Y must be a number"}, BadLine{"1 press \"1\" 2", "written without quotes"},
        BadLine{"1 release now", "takes nothing after it"}, BadLine{"1 quit 0", "takes nothing after it"},
        BadLine{"1 key", "expected: key NAME [down|up]"},
        BadLine{"1 key Escpae", "'Escpae' is not a key name"},
        BadLine{"1 key Escape sideways", "must be down|up, found 'sideways'"},
        BadLine{"1 tilt 0 0", "expected: tilt X Y Z"}, BadLine{"1 tilt 0 0 z", "Z must be a number"},
        BadLine{"1 click Button", "goes in quotes"}, BadLine{"1 click \"\"", "is empty"},
        BadLine{"1 click \"Button", "no closing quote"}, BadLine{"1 click \"A\"B", "space after \"A\""},
        BadLine{"1 tap Field", "goes in quotes"}, BadLine{"1 tap \"\"", "is empty"},
        BadLine{"1 tap", "expected: tap \"Name or/Path\""}, BadLine{"1 tap \"A\" \"B\"", "expected: tap"},
        BadLine{"1 swipe \"A\" 0.1", "expected: swipe \"Name or/Path\" DX DY"},
        BadLine{"1 swipe A 0.1 0", "goes in quotes"}, BadLine{"1 swipe \"A\" left 0", "DX must be a number"},
        BadLine{"1 cl\"ick \"A\"", "stray quote"}, BadLine{"1 call \"door\"", "expected: call"},
        BadLine{"1 call door Door.toggle", "goes in quotes"},
        BadLine{"1 call \"door\" Door", "expected Component.operation, found 'Door'"},
        BadLine{"1 call \"door\" .toggle", "expected Component.operation"},
        BadLine{"1 call \"door\" Door.", "expected Component.operation"},
        BadLine{"1 call \"door\" Door.a.b", "expected Component.operation"},
        BadLine{"1 call * 9Door.toggle", "expected Component.operation"}, BadLine{"1 ad", "expected: ad"},
        BadLine{"1 ad ready now", "expected: ad ready"}, BadLine{"1 ad result", "expected: ad result"},
        BadLine{"1 ad result maybe", "must be completed|skipped|failed"},
        BadLine{"1 ad shown", "must be ready|result"},
        BadLine{"1 touch -1 down 0 0", "finger id must be a whole number from 0"},
        BadLine{"1 touch one down 0 0", "finger id"}, BadLine{"1 touch 1 tap 0 0", "must be down|move|up"},
        BadLine{"1 touch 1 down 0", "expected: touch ID down|move|up X Y"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ParseScript, QuotedTextInMessagesIsCutShort) {
    const ScriptResult result = parseScript("1 " + std::string(5000, 'x'));
    ASSERT_EQ(result.errors.size(), 1u);
    // A garbled file may hold a word of any length; the message must stay readable and quote just
    // part of it.
    EXPECT_LT(result.errors[0].message.size(), 200u);
}

// --- Whole scripts ------------------------------------------------------------------------------

TEST(ParseScript, KeepsLineNumbersAcrossBlankLinesCommentsAndLineEnds) {
    const ScriptResult result =
        parseScript("\xEF\xBB\xBF# a replay\r\n\r\n1 press 1 2\r\n   \n  # x\n2 release");
    ASSERT_TRUE(result.ok()) << result.errors[0].message;
    ASSERT_EQ(result.events.size(), 2u);
    EXPECT_EQ(result.events[0].line, 3);
    EXPECT_EQ(result.events[1].line, 6);
    EXPECT_TRUE(std::holds_alternative<Release>(result.events[1].action));
}

TEST(ParseScript, EmptyTextIsAnEmptyScript) {
    const ScriptResult result = parseScript("");
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.events.empty());
}

// Equal times keep the order of the file, which a press and release at one time depend on. The
// message for a step back names the earlier line it conflicts with.
TEST(ParseScript, TimesMayRepeatButNotGoBack) {
    const ScriptResult same = parseScript("1 key A\n1 key B\n1 key C\n");
    ASSERT_TRUE(same.ok());
    ASSERT_EQ(same.events.size(), 3u);
    EXPECT_EQ(std::get<KeyPress>(same.events[2].action).key, Key::C) << "file order kept";

    const ScriptResult back = parseScript("2 quit\n1.5 prefs\n");
    ASSERT_EQ(back.errors.size(), 1u);
    EXPECT_EQ(back.errors[0].line, 2);
    EXPECT_NE(back.errors[0].message.find("line 1"), std::string::npos) << back.errors[0].message;
}

TEST(ParseScript, ReportsEveryBadLineAndComparesTimesWithTheLastGoodOne) {
    const ScriptResult result = parseScript("2 prefs\n3 jump\n1 quit\nbad\n2.5 quit\n");
    std::vector<int> lines;
    for (const auto& e : result.errors)
        lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4})) << "line 5 follows line 1's time 2, so it is fine";
}

TEST(LoadScriptFile, ReadsAFileAndNamesOneThatCannotBeRead) {
    const auto path = std::filesystem::temp_directory_path() / "yb_script_test.txt";
    // The temporary stream closes the file at the end of the statement, before it is read back.
    std::ofstream(path) << "0 press 1 2\n0.5 release\n";
    const ScriptResult good = loadScriptFile(path.string());
    std::filesystem::remove(path);
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.events.size(), 2u);

    for (const std::string& missing : {(path.string() + ".missing"), path.parent_path().string()}) {
        const ScriptResult bad = loadScriptFile(missing);
        ASSERT_EQ(bad.errors.size(), 1u) << missing;
        EXPECT_EQ(bad.errors[0].line, 0);
        EXPECT_NE(bad.errors[0].message.find(missing), std::string::npos);
    }
}

// --- Frames -------------------------------------------------------------------------------------

TEST(DueFrame, FirstFrameStartingAtOrAfterTheTime) {
    // The result is time / dt rounded up, after allowing for a tiny excess: 1.51 s at 1/60 s is
    // 90.6 and gives 91, but 1e-12 s still counts as frame 0 where plain rounding up would give 1.
    // A time too far away stops at INT64_MAX instead of overflowing.
    const std::tuple<double, double, std::int64_t> cases[] = {
        {0.0, 1.0 / 60.0, 0},
        {1e-12, 1.0 / 60.0, 0},
        {0.001, 1.0 / 60.0, 1},
        {1.0 / 60.0, 1.0 / 60.0, 1},
        {1.50, 1.0 / 60.0, 90},
        {1.51, 1.0 / 60.0, 91},
        {0.02, 0.02, 1},
        {0.021, 0.02, 2},
        {0.3, 0.1, 3},
        {0.7, 0.1, 7},
        {1e300, 1.0 / 60.0, INT64_MAX},
    };
    for (const auto& [time, dt, frame] : cases)
        EXPECT_EQ(dueFrame(time, dt), frame) << time << " at " << dt;
}

// Decimal times that are multiples of dt must land exactly on their frame, whatever binary
// rounding does to both numbers.
TEST(DueFrame, DecimalTimesOnFrameBoundariesLandOnThem) {
    // The second number is how many decimals write a multiple of dt exactly; 0 marks the step of
    // 1/60 s, which has no finite decimal of its own.
    const std::pair<double, int> steps[] = {{0.02, 2}, {0.05, 2}, {0.1, 1}, {0.25, 2}, {1.0 / 60.0, 0}};
    for (const auto& [dt, decimals] : steps) {
        // At 1/60 s only every third frame starts at a finite decimal: k * 0.05.
        const bool sixtieths = decimals == 0;
        for (int k = 0; k <= 10000; ++k) {
            const double exact = sixtieths ? k * 0.05 : k * dt;
            char text[32];
            // The time goes through text and the parser so that it carries the rounding of a real
            // script, not that of the multiplication. At 0.02 s, k = 7 prints "0.14" and must give
            // frame 7; at 1/60 s, k = 30 prints "1.50" and must give frame 90.
            std::snprintf(text, sizeof text, "%.*f", sixtieths ? 2 : decimals, exact);
            const ScriptResult r = parseScript(std::string(text) + " quit");
            ASSERT_TRUE(r.ok()) << text;
            ASSERT_EQ(dueFrame(r.events[0].time, dt), sixtieths ? 3 * k : k) << text << " at " << dt;
        }
    }
}

TEST(EventsForFrame, EveryEventComesOnceInOrderInItsFrame) {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += std::to_string(i * 0.0137) + " prefs\n";
    // The last generated time is 499 * 0.0137 = 6.8363, so 6.84 does not go back. The event after
    // quit must be delivered as well: picking events does not stop at a quit.
    text += "6.84 quit\n6.84 prefs\n";
    const ScriptResult script = parseScript(text);
    ASSERT_TRUE(script.ok());

    // The steps run from finer to much coarser than the spacing of the events, so some frames get
    // none and others get many.
    for (const double dt : {1.0 / 60.0, 0.02, 0.1, 1.0}) {
        std::vector<int> delivered;
        const std::int64_t last = dueFrame(script.events.back().time, dt);
        // Goes one frame past the last due one, so an event handed out again at the end would be
        // noticed.
        for (std::int64_t frame = 0; frame <= last + 1; ++frame) {
            for (const ScriptEvent& e : eventsForFrame(script.events, frame, dt)) {
                EXPECT_GE(frame * dt, e.time - 1e-9) << "not before its time";
                // The frame before must start earlier than the event, or the event should have
                // been played there. Frame 0 has none before it.
                EXPECT_TRUE(frame == 0 || (frame - 1) * dt < e.time - 1e-9) << "not a frame late";
                delivered.push_back(e.line);
            }
        }
        ASSERT_EQ(delivered.size(), script.events.size()) << dt;
        // There is one event on each line, so the delivered line numbers must be 1, 2, 3 and so
        // on; a lost, repeated or swapped event breaks the row.
        for (std::size_t i = 0; i < delivered.size(); ++i)
            ASSERT_EQ(delivered[i], static_cast<int>(i) + 1);
    }
}

TEST(EventsForFrame, SameTimeEventsShareAFrame) {
    const ScriptResult script = parseScript("1.50 press 10 10\n1.50 release\n1.51 key Escape\n");
    ASSERT_TRUE(script.ok());
    // 1.50 s is exactly 90 frames of 1/60 s, so both events fall in frame 90, press first. The key
    // at 1.51 s has to wait for frame 91, and frame 89 gets nothing early.
    const auto frame90 = eventsForFrame(script.events, 90, 1.0 / 60.0);
    ASSERT_EQ(frame90.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Press>(frame90[0].action));
    EXPECT_TRUE(std::holds_alternative<Release>(frame90[1].action));
    EXPECT_EQ(eventsForFrame(script.events, 91, 1.0 / 60.0).size(), 1u);
    EXPECT_TRUE(eventsForFrame(script.events, 89, 1.0 / 60.0).empty());
}

} // namespace
} // namespace yb
