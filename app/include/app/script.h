#pragma once
// Input scripts for the headless runner. Text, one event per line, each line starting with its time
// in real seconds since the start of the run:
//
//   T press X Y                     primary pointer down at pixel (X, Y), origin bottom left, y up
//   T move X Y                      primary pointer moves to (X, Y)
//   T release                       primary pointer up where it is
//   T touch ID down|move|up X Y     one finger, for multi-touch; ID is a whole number >= 0 that
//                                   names the finger from its down to its up
//   T key NAME                      a key pressed and released in one frame (names as in keyName)
//   T key NAME down|up              a key goes down and stays held, or comes up
//   T tilt X Y Z                    a tilt sensor reports this acceleration, in units of gravity
//                                   (from then on the virtual tilt of pointer and keys is off)
//   T click "Name or/Path"          press and release on the object with this name or path
//   T tap "Name or/Path"            a primary-pointer press at the object's point on the screen,
//                                   released there in the next frame (see below)
//   T swipe "Name or/Path" DX DY    the same press, released in the next frame DX screen widths
//                                   to the right and DY screen heights up from it
//   T call "object" Component.operation   invoke a bindable operation on the named object
//   T call * Component.operation    ... on the first active object carrying that component
//   T ad ready                      the advertising service reports an advert ready
//   T ad result completed|skipped|failed   the shown advert ends so
//   T prefs                         print every stored key and value
//   T quit                          end the run
//
// click calls the object's own press and release, whatever covers it. tap goes through the input
// like a finger: the point is the centre of the object's colliders' world bounds (else its position)
// seen through the main camera, or, under a UI root, the centre of its widget (else its position)
// in that root's screen space; whatever is on top there (a button, a collider, game code reading the
// pointer) gets the tap. A swipe is a tap whose lift lies elsewhere; its share of the screen is the
// same on any screen shape. A tap or swipe on an object that is missing, inactive, behind the camera or off the
// screen, or while the pointer is down or was released in that frame (so the next tap comes two
// frames later at the soonest), is an error line and presses nothing.
//
// Times are decimal numbers >= 0 and never go backwards; events at one time keep their order in
// the file. Names in quotes may hold spaces, slashes and '#' but no quote; `*` unquoted means "the
// first active object". A '#' outside quotes starts a comment to the end of the line. Blank lines,
// CR LF line ends and a leading UTF-8 byte order mark are fine.
#include "engine/input/input.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace yb {

namespace script {

struct Press {
    glm::vec2 position;
    bool operator==(const Press&) const = default;
};
struct Move {
    glm::vec2 position;
    bool operator==(const Move&) const = default;
};
struct Release {
    bool operator==(const Release&) const = default;
};

enum class TouchAction : std::uint8_t { Down, Move, Up };
struct TouchEvent {
    std::int64_t id;
    TouchAction action;
    glm::vec2 position;
    bool operator==(const TouchEvent&) const = default;
};

enum class KeyAction : std::uint8_t { Tap, Down, Up };
struct KeyPress {
    Key key;
    KeyAction action;
    bool operator==(const KeyPress&) const = default;
};

struct Tilt {
    glm::vec3 acceleration;
    bool operator==(const Tilt&) const = default;
};
struct Click {
    std::string target; // object name or path, never empty
    bool operator==(const Click&) const = default;
};
struct Tap {
    std::string target; // object name or path, never empty
    bool operator==(const Tap&) const = default;
};
struct Swipe {
    std::string target; // object name or path, never empty
    glm::vec2 by;       // from the press to the lift, in screen widths and heights
    bool operator==(const Swipe&) const = default;
};
struct Call {
    std::optional<std::string> object; // empty: the first active object carrying the component
    std::string component;
    std::string operation;
    bool operator==(const Call&) const = default;
};
struct AdReady {
    bool operator==(const AdReady&) const = default;
};
enum class AdOutcome : std::uint8_t { Completed, Skipped, Failed };
struct AdResult {
    AdOutcome outcome;
    bool operator==(const AdResult&) const = default;
};
struct Prefs {
    bool operator==(const Prefs&) const = default;
};
struct Quit {
    bool operator==(const Quit&) const = default;
};

using Action = std::variant<Press, Move, Release, TouchEvent, KeyPress, Tilt, Click, Tap, Swipe, Call,
                            AdReady, AdResult, Prefs, Quit>;

} // namespace script

struct ScriptEvent {
    double time = 0.0; // seconds since the start of the run
    int line = 0;      // where it stands in the script, from 1
    script::Action action;
    bool operator==(const ScriptEvent&) const = default;
};

struct ScriptError {
    int line = 0; // from 1; 0 for a problem with the whole file
    std::string message;
    bool operator==(const ScriptError&) const = default;
};

struct ScriptResult {
    std::vector<ScriptEvent> events; // in order of time, then of line; empty when there are errors
    std::vector<ScriptError> errors; // every bad line, in line order
    bool ok() const { return errors.empty(); }
};

// Never throws; every line is checked, so one run reports all the mistakes of a script.
ScriptResult parseScript(std::string_view text);
// Reads and parses a file; a file that cannot be read is one error at line 0.
ScriptResult loadScriptFile(const std::string& path);

// Frame scheduling. Frame k (counted from 0) starts k * dt seconds after the start of the run. An
// event at time t is delivered in the first frame that starts at or after t: the frame
// ceil(t / dt), where a frame start within 1e-9 s of t counts as starting at t (so 1.50 at 1/60 s is
// frame 90, not 91, whatever the rounding), and 0 for t = 0. Every event is thus delivered in exactly
// one frame, and the same script and dt always give the same frames. dt must be > 0.
std::int64_t dueFrame(double time, double dt);
// The events due in frame `frame`, in script order: a run of `events`, which must be sorted by time
// as parseScript returns them. The span points into `events`.
std::span<const ScriptEvent> eventsForFrame(std::span<const ScriptEvent> events, std::int64_t frame,
                                            double dt);

} // namespace yb
