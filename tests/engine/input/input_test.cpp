/*
 * Feeds scripted platform events into an Input, frame by frame, and checks what a game would read
 * from it. The fixture's frame() calls beginFrame() and then delivers the events, so what a test
 * reads after it is the state of that frame, and one-frame edges last until the next frame() call.
 * Mouse and touches share one primary pointer, so many cases are about which of them owns it.
 * Pointer edges and tilt are checked from tables of cases, where each case carries its events as a
 * callable. Errors logged by the code under test are collected and counted.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace yb {
namespace {

using Events = std::function<void(Input&)>;

// The three pointer answers of one frame as a single value, so that one comparison covers them all
// and a failure shows them side by side.
struct PointerEdges {
    bool pressed, held, released;
    bool operator==(const PointerEdges&) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const PointerEdges& e, std::ostream* os) {
    *os << "{pressed " << e.pressed << ", held " << e.held << ", released " << e.released << "}";
}

PointerEdges edges(const Input& in) {
    return {in.pointerPressed(), in.pointerHeld(), in.pointerReleased()};
}

// Captures error lines for the length of a test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied into a string because the view need not outlive the call. The former
        // sink is kept for TearDown().
        previous_ = setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
        });
    }
    // Without this the log would go on calling a lambda whose fixture has been destroyed.
    void TearDown() override { setLogSink(std::move(previous_)); }

    // beginFrame() has to come first: it ends the edges of the frame before, and the new events
    // then set those the test will read. Calling an empty std::function throws, so a frame without
    // events skips the call.
    void frame(const Events& events = {}) {
        input_.beginFrame();
        if (events) events(input_);
    }

    Input input_;
    std::vector<std::string> errors_;

private:
    LogSink previous_;
};

// --- Primary pointer from the mouse -------------------------------------------------------------

struct PointerCase {
    const char* name;
    // Each step pairs the events of one frame with the edges expected after it. An empty step is a
    // frame in which nothing happens.
    std::vector<std::pair<Events, PointerEdges>> frames;
};

// Names the case in test output; by default GoogleTest would print the bytes of the struct.
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

const glm::vec2 kP{10, 20};

class PointerFrames : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerFrames, EdgesPerFrame) {
    // Counts frames only for the failure message, as one case runs through several of them.
    int n = 0;
    for (const auto& [events, expected] : GetParam().frames) {
        frame(events);
        EXPECT_EQ(edges(input_), expected) << "frame " << n;
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, PointerFrames,
    ::testing::Values(PointerCase{"PressHoldRelease",
                                  {{[](Input& in) { in.onPointerDown(kP); }, {true, true, false}},
                                   {{}, {false, true, false}},
                                   {{}, {false, true, false}},
                                   {[](Input& in) { in.onPointerUp(kP); }, {false, false, true}},
                                   {{}, {false, false, false}}}},
                      PointerCase{"QuickTapInOneFrame",
                                  {{[](Input& in) {
                                        // Pressed, held and released are all true in this frame
                                        // even though the pointer is up at its end, so a game that
                                        // looks once per frame still sees the tap.
                                        in.onPointerDown(kP);
                                        in.onPointerUp(kP);
                                    },
                                    {true, true, true}},
                                   {{}, {false, false, false}}}},
                      PointerCase{"ReleaseAndPressAgainInOneFrame",
                                  {{[](Input& in) { in.onPointerDown(kP); }, {true, true, false}},
                                   {[](Input& in) {
                                        // Both edges fall in one frame and neither cancels the
                                        // other. The pointer ends down, so the next frame reads
                                        // held alone.
                                        in.onPointerUp(kP);
                                        in.onPointerDown(kP);
                                    },
                                    {true, true, true}},
                                   {{}, {false, true, false}}}},
                      PointerCase{"RepeatedDownAndStrayUpChangeNothing",
                                  {{[](Input& in) { in.onPointerUp(kP); }, {false, false, false}},
                                   {[](Input& in) { in.onPointerDown(kP); }, {true, true, false}},
                                   {[](Input& in) { in.onPointerDown(kP); }, {false, true, false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, PointerPositionFollowsMouseAndStaysAtRelease) {
    frame([](Input& in) { in.onPointerMove({5, 6}); });
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(5, 6)) << "hover moves the pointer";
    frame([](Input& in) {
        // The last event of the frame decides the position, and a release carries one too: 11, 12
        // replaces the 9, 10 of the move.
        in.onPointerDown({7, 8});
        in.onPointerMove({9, 10});
        in.onPointerUp({11, 12});
    });
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(11, 12));
    frame();
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(11, 12));
}

// --- Touches ------------------------------------------------------------------------------------

TEST_F(InputTest, TouchPhasesAndDeltasOverFrames) {
    frame([](Input& in) { in.onTouchDown(7, {100, 100}); });
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).id, 7);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_.touch(0).delta, glm::vec2(0, 0));

    frame();
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Stationary);

    frame([](Input& in) {
        // The delta is measured from where the frame began: 100, 100 to 130, 90 gives 30, -10. The
        // last move alone would give 20, -5.
        in.onTouchMove(7, {110, 95});
        in.onTouchMove(7, {130, 90});
    });
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input_.touch(0).position, glm::vec2(130, 90));
    EXPECT_EQ(input_.touch(0).delta, glm::vec2(30, -10)) << "delta spans the whole frame";

    frame([](Input& in) { in.onTouchMove(7, {130, 90}); });
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Stationary) << "a move to the same point is no move";

    // The release point counts as movement in the last frame: from 130 to 135 is a delta of 5.
    frame([](Input& in) { in.onTouchUp(7, {135, 90}); });
    ASSERT_EQ(input_.touchCount(), 1) << "an ended touch is still seen in its last frame";
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input_.touch(0).delta, glm::vec2(5, 0));

    frame();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(InputTest, TouchDownAndUpInOneFrameIsSeenAsBeganThenEnded) {
    // A whole touch within one frame is spread over two in the touch list. This frame shows it as
    // Began at the last move, 60, 50; the end is held back to the next frame, where the way to 70,
    // 50 gives a delta of 10.
    frame([](Input& in) {
        in.onTouchDown(1, {50, 50});
        in.onTouchMove(1, {60, 50});
        in.onTouchUp(1, {70, 50});
    });
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_.touch(0).position, glm::vec2(60, 50));
    EXPECT_EQ(edges(input_), (PointerEdges{true, true, true}));
    // The pointer does not wait as the touch list does: it is already at the release point, and
    // its three edges have all happened.
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(70, 50));

    frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input_.touch(0).position, glm::vec2(70, 50));
    EXPECT_EQ(input_.touch(0).delta, glm::vec2(10, 0));
    EXPECT_EQ(edges(input_), (PointerEdges{false, false, false})) << "the pointer's release is not repeated";

    frame();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(InputTest, CancelledTouchKeepsItsPositionAndReleasesThePointer) {
    frame([](Input& in) { in.onTouchDown(3, {10, 10}); });
    // A cancel event brings no position, so the touch stays at its last known one. For the pointer
    // it works like a release.
    frame([](Input& in) { in.onTouchCancel(3); });
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(input_.touch(0).position, glm::vec2(10, 10));
    EXPECT_TRUE(input_.pointerReleased());
    frame();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(InputTest, EventsForUnknownTouchIdsAreIgnored) {
    // None of these ids had a down event, so they must create no touch and no pointer edge.
    frame([](Input& in) {
        in.onTouchMove(9, {1, 1});
        in.onTouchUp(9, {1, 1});
        in.onTouchCancel(9);
    });
    EXPECT_EQ(input_.touchCount(), 0);
    EXPECT_EQ(edges(input_), (PointerEdges{false, false, false}));
}

TEST_F(InputTest, RepeatedDownForATouchIsAMove) {
    frame([](Input& in) { in.onTouchDown(4, {0, 0}); });
    // The id is already down, so the event moves the touch to 3, 4 instead of adding a second one
    // or pressing the pointer again.
    frame([](Input& in) { in.onTouchDown(4, {3, 4}); });
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).phase, TouchPhase::Moved);
    EXPECT_FALSE(input_.pointerPressed());
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(3, 4));
}

TEST_F(InputTest, TwoTouchesAtOnePointStayTwoTouches) {
    frame([](Input& in) {
        in.onTouchDown(1, {200, 200});
        in.onTouchDown(2, {200, 200});
    });
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(input_.touch(0).id, 1);
    EXPECT_EQ(input_.touch(1).id, 2);
    // Touches are told apart by id alone; an equal position must not merge them.
    EXPECT_EQ(input_.touch(0).position, input_.touch(1).position);
}

TEST_F(InputTest, TouchIndexOutOfRangeLogsAndYieldsACancelledTouch) {
    frame();
    // With no touch down even index 0 is out of range. The caller gets a stand-alone value with id
    // -1 and one error line, instead of a read past the list.
    const Touch t = input_.touch(0);
    EXPECT_EQ(t.id, -1);
    EXPECT_EQ(t.phase, TouchPhase::Cancelled);
    EXPECT_EQ(errors_.size(), 1u);
}

// --- Primary pointer from touches ---------------------------------------------------------------

TEST_F(InputTest, FirstTouchDrivesThePointerAndHandsOverWhenLifted) {
    frame([](Input& in) { in.onTouchDown(1, {10, 10}); });
    EXPECT_EQ(edges(input_), (PointerEdges{true, true, false}));
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(10, 10));

    // The second finger is recorded as a touch, with its own position, but it does not own the
    // pointer.
    frame([](Input& in) {
        in.onTouchDown(2, {90, 90});
        in.onTouchMove(2, {95, 95});
    });
    EXPECT_EQ(edges(input_), (PointerEdges{false, true, false})) << "a second finger presses nothing";
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(10, 10)) << "and does not move the pointer";

    frame([](Input& in) { in.onTouchMove(1, {20, 10}); });
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(20, 10));

    // The pointer jumps to the other finger's last place, 95, 95, and not to the lifted finger's
    // 25, 10. No release is reported, because a finger is still down.
    frame([](Input& in) { in.onTouchUp(1, {25, 10}); });
    EXPECT_EQ(edges(input_), (PointerEdges{false, true, false})) << "the remaining finger keeps it held";
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(95, 95));

    frame([](Input& in) { in.onTouchMove(2, {80, 80}); });
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(80, 80));

    // Only the last finger to leave releases the pointer.
    frame([](Input& in) { in.onTouchUp(2, {70, 70}); });
    EXPECT_EQ(edges(input_), (PointerEdges{false, false, true}));
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(70, 70));
}

TEST_F(InputTest, MouseIsIgnoredWhileATouchIsDown) {
    frame([](Input& in) { in.onTouchDown(1, {10, 10}); });
    // Some platforms send mouse events for a touch as well. A full click elsewhere must change
    // neither the edges nor the position while a finger is down.
    frame([](Input& in) {
        in.onPointerDown({500, 500});
        in.onPointerMove({501, 501});
        in.onPointerUp({502, 502});
    });
    EXPECT_EQ(edges(input_), (PointerEdges{false, true, false})) << "a touch is counted once";
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(10, 10));

    frame([](Input& in) { in.onTouchUp(1, {10, 10}); });
    // The finger went up in the frame before, so the mouse press here starts from a free pointer.
    frame([](Input& in) { in.onPointerDown({300, 300}); });
    EXPECT_EQ(edges(input_), (PointerEdges{true, true, false})) << "with no touch down the mouse drives it";
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(300, 300));
}

TEST_F(InputTest, TouchDoesNotTakeThePointerFromAHeldMouse) {
    frame([](Input& in) { in.onPointerDown({1, 1}); });
    // The touch appears in the list, but the held mouse keeps the pointer, so there is no new
    // press and no jump to 40, 40.
    frame([](Input& in) { in.onTouchDown(5, {40, 40}); });
    EXPECT_FALSE(input_.pointerPressed());
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(1, 1));
    EXPECT_EQ(input_.touchCount(), 1);

    frame([](Input& in) { in.onPointerUp({2, 2}); });
    EXPECT_TRUE(input_.pointerReleased()) << "the mouse can still release what it pressed";
    // Finger 5 is still down, yet it does not inherit the pointer once the mouse lets go. This
    // differs from one finger handing over to another.
    frame([](Input& in) { in.onTouchMove(5, {45, 45}); });
    EXPECT_EQ(edges(input_), (PointerEdges{false, false, false}));
}

// --- Keys ---------------------------------------------------------------------------------------

TEST_F(InputTest, KeyEdgesOverFramesIgnoringAutoRepeat) {
    frame([](Input& in) { in.onKeyDown(Key::Left); });
    EXPECT_TRUE(input_.keyDown(Key::Left));
    EXPECT_TRUE(input_.keyHeld(Key::Left));
    EXPECT_FALSE(input_.keyDown(Key::Right));

    // A second down without an up in between is what auto-repeat sends; it may keep the key held
    // but must not set the edge again.
    frame([](Input& in) { in.onKeyDown(Key::Left); });
    EXPECT_FALSE(input_.keyDown(Key::Left)) << "auto-repeat is not a new press";
    EXPECT_TRUE(input_.keyHeld(Key::Left));

    frame([](Input& in) { in.onKeyUp(Key::Left); });
    EXPECT_TRUE(input_.keyUp(Key::Left));
    EXPECT_FALSE(input_.keyHeld(Key::Left));

    // As with the pointer, a tap shorter than a frame leaves both edges to be read.
    frame([](Input& in) {
        in.onKeyDown(Key::Space);
        in.onKeyUp(Key::Space);
    });
    EXPECT_TRUE(input_.keyDown(Key::Space));
    EXPECT_TRUE(input_.keyUp(Key::Space));
}

TEST_F(InputTest, BackIsEscapeGoingDownThisFrame) {
    frame([](Input& in) { in.onKeyDown(Key::Escape); });
    EXPECT_TRUE(input_.backPressed());
    // No up event has arrived, so Escape is still held here and only the edge has passed.
    frame();
    EXPECT_FALSE(input_.backPressed()) << "holding Escape is one back press";
    frame([](Input& in) { in.onKeyDown(Key::Backspace); });
    EXPECT_FALSE(input_.backPressed());
}

TEST_F(InputTest, KeysByNameIgnoreCaseAndUnknownNamesLogOnce) {
    frame([](Input& in) { in.onKeyDown(Key::PageUp); });
    EXPECT_TRUE(input_.keyDown("pageup"));
    EXPECT_TRUE(input_.keyHeld("PAGEUP"));
    EXPECT_FALSE(input_.keyUp("PageUp"));
    EXPECT_TRUE(errors_.empty());

    EXPECT_FALSE(input_.keyDown("PgUp"));
    // The same unknown name asked again, even through another query, adds no line, so code that
    // polls a misspelt key each frame does not flood the log.
    EXPECT_FALSE(input_.keyHeld("PgUp"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("PgUp"), std::string::npos);
}

TEST(KeyNames, EveryKeyHasAUniqueNameThatReadsBack) {
    // The loop relies on the enumerators running from 0 to kKeyCount - 1 without gaps.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        ASSERT_FALSE(keyName(key).empty()) << i;
        // Reading the name back also proves it unique: if two keys shared one, the lookup could
        // return only one of them and the other would fail here.
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
}

TEST(KeyNames, NamesSitOnTheirEnumerators) {
    // The round trip above would still pass if the whole name table were shifted by one. These
    // fixed pairs, many of them at the start or end of a run of keys, would not.
    const std::pair<Key, std::string_view> anchors[] = {
        {Key::A, "A"},
        {Key::Z, "Z"},
        {Key::Num0, "0"},
        {Key::Num9, "9"},
        {Key::F1, "F1"},
        {Key::F12, "F12"},
        {Key::Escape, "Escape"},
        {Key::PageDown, "PageDown"},
        {Key::Left, "Left"},
        {Key::Down, "Down"},
        {Key::LeftShift, "LeftShift"},
        {Key::RightAlt, "RightAlt"},
    };
    for (const auto& [key, name] : anchors)
        EXPECT_EQ(keyName(key), name);
    EXPECT_EQ(keyFromName("escape"), Key::Escape);
    // Case is ignored but there are no short forms, and an empty name is no key.
    EXPECT_EQ(keyFromName("Esc"), std::nullopt);
    EXPECT_EQ(keyFromName(""), std::nullopt);
}

// --- Gamepads -----------------------------------------------------------------------------------

TEST_F(InputTest, GamepadButtonGoesDownOncePerPress) {
    // Events count controllers from 0 and queries name them from One, so slot 1 is
    // GamepadIndex::Two. Any answers for all slots together.
    frame([](Input& in) { in.onGamepadButtonDown(1, GamepadButton::A); });
    EXPECT_TRUE(input_.buttonDown(GamepadIndex::Two, GamepadButton::A));
    EXPECT_TRUE(input_.buttonDown(GamepadIndex::Any, GamepadButton::A));
    EXPECT_FALSE(input_.buttonDown(GamepadIndex::One, GamepadButton::A));
    EXPECT_FALSE(input_.buttonDown(GamepadIndex::Two, GamepadButton::B));

    // A repeated down without an up between them is treated like key repeat: the button stays held
    // and gives no new edge.
    frame([](Input& in) { in.onGamepadButtonDown(1, GamepadButton::A); });
    EXPECT_FALSE(input_.buttonDown(GamepadIndex::Any, GamepadButton::A)) << "held is not a new press";
    EXPECT_TRUE(input_.buttonHeld(GamepadIndex::Two, GamepadButton::A));

    frame([](Input& in) { in.onGamepadButtonUp(1, GamepadButton::A); });
    EXPECT_TRUE(input_.buttonUp(GamepadIndex::Any, GamepadButton::A));
    EXPECT_FALSE(input_.buttonHeld(GamepadIndex::Two, GamepadButton::A));

    frame([](Input& in) { in.onGamepadButtonDown(1, GamepadButton::A); });
    EXPECT_TRUE(input_.buttonDown(GamepadIndex::Two, GamepadButton::A)) << "the next press fires again";
}

TEST_F(InputTest, GamepadSlotsBeyondFourAreIgnoredAndRemovalReleases) {
    // Slots 0 to 3 are valid. 4 and -1 lie just outside on either side and must be dropped, while
    // 3, the last one, still works.
    frame([](Input& in) {
        in.onGamepadButtonDown(4, GamepadButton::Start);
        in.onGamepadButtonDown(-1, GamepadButton::Start);
        in.onGamepadButtonDown(3, GamepadButton::Back);
    });
    EXPECT_FALSE(input_.buttonDown(GamepadIndex::Any, GamepadButton::Start));
    EXPECT_TRUE(input_.buttonDown(GamepadIndex::Four, GamepadButton::Back));

    // No up event came for Back. Removing the controller has to release what it held, or the
    // button would stay held for good.
    frame([](Input& in) { in.onGamepadRemoved(3); });
    EXPECT_TRUE(input_.buttonUp(GamepadIndex::Four, GamepadButton::Back));
    EXPECT_FALSE(input_.buttonHeld(GamepadIndex::Any, GamepadButton::Back));
}

// --- Tilt ---------------------------------------------------------------------------------------

// Without a tilt sensor every source makes the same reading a sensor would for that lean: a full
// tilt stands the device on that edge, half a tilt leans it 30 degrees.
struct TiltCase {
    const char* name;
    Events events; // in one frame, on a 1280 x 720 screen (the shorter side is 720 px)
    glm::vec3 expected;
};

void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

// The device lies flat, with the whole unit of gravity along -z. The other readings turn this unit
// vector towards an edge, so each keeps length 1.
const glm::vec3 kLevel{0, 0, -1};
const glm::vec3 kFullRight{1, 0, 0};
// Half a tilt is 30 degrees: sin 30 = 0.5 goes to x and cos 30 = 0.866 remains on z.
const glm::vec3 kHalfRight{0.5f, 0, -0.8660254f};
const glm::vec3 kFullUp{0, 1, 0};
// Up and right together are held to a full tilt, so the unit is shared: 1 / sqrt(2) = 0.7071 on
// each axis.
const glm::vec3 kFullUpRight{0.70710678f, 0.70710678f, 0};
// These tests set no screen size, so this has to equal the shorter side a new Input starts with.
constexpr float kSide = 720.0f;
// Pointer offsets for half and full tilt, past the dead zone.
constexpr float kHalfDrag = (virtual_tilt::kPointerDeadZone +
                             0.5f * (virtual_tilt::kPointerFullTilt - virtual_tilt::kPointerDeadZone)) *
                            kSide;
constexpr float kFullDrag = virtual_tilt::kPointerFullTilt * kSide;
// Drags start here. The tilt follows from the offset to this point, not from the place on the
// screen.
const glm::vec2 kDown{400, 300};

// The offset is captured by value because the returned callable runs after this function has
// ended.
Events drag(glm::vec2 offset) {
    return [offset](Input& in) {
        in.onPointerDown(kDown);
        in.onPointerMove(kDown + offset);
    };
}
Events touchDrag(glm::vec2 offset) {
    return [offset](Input& in) {
        in.onTouchDown(1, kDown);
        in.onTouchMove(1, kDown + offset);
    };
}
// The list is copied into the callable, which outlives the parameter.
Events keys(std::vector<Key> held) {
    return [held](Input& in) {
        for (Key k : held)
            in.onKeyDown(k);
    };
}
Events stick(glm::vec2 at) {
    return [at](Input& in) { in.onGamepadStick(2, at); };
}

class TiltSources : public InputTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltSources, ReadAsTheAccelerationOfThatLean) {
    frame(GetParam().events);
    const glm::vec3 a = input_.acceleration();
    // The reading is computed in floating point, so each axis is allowed a small error.
    EXPECT_NEAR(a.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(a.y, GetParam().expected.y, 1e-4f);
    EXPECT_NEAR(a.z, GetParam().expected.z, 1e-4f);
    // A made-up reading must not pass for a real sensor.
    EXPECT_FALSE(input_.hasTiltSensor());
}

// If 0.575 is half way past the stick's dead zone, that zone ends at 0.15, because 0.15 + 0.85 / 2
// = 0.575. The resting stick at 0.1, -0.1 has a length of about 0.141 and so reads as level.
INSTANTIATE_TEST_SUITE_P(
    VirtualTilt, TiltSources,
    ::testing::Values(
        TiltCase{"nothing held", {}, kLevel},
        TiltCase{"mouse dragged a full tilt right", drag({kFullDrag, 0}), kFullRight},
        TiltCase{"finger dragged a full tilt right", touchDrag({kFullDrag, 0}), kFullRight},
        TiltCase{"dragged half a tilt", drag({kHalfDrag, 0}), kHalfRight},
        TiltCase{"dragged far beyond a full tilt", drag({5 * kFullDrag, 0}), kFullRight},
        TiltCase{"dragged up", drag({0, kFullDrag}), kFullUp},
        TiltCase{"a tap's jitter", drag({virtual_tilt::kPointerDeadZone * kSide * 0.9f, 0}), kLevel},
        TiltCase{"right arrow", keys({Key::Right}), kFullRight},
        TiltCase{"up arrow", keys({Key::Up}), kFullUp},
        TiltCase{"up and right arrows: no more than a full tilt", keys({Key::Up, Key::Right}), kFullUpRight},
        TiltCase{"left and right arrows cancel", keys({Key::Left, Key::Right}), kLevel},
        TiltCase{"stick fully right", stick({1, 0}), kFullRight},
        TiltCase{"stick half way past its dead zone", stick({0.575f, 0}), kHalfRight},
        TiltCase{"stick resting a little off centre", stick({0.1f, -0.1f}), kLevel},
        TiltCase{"stick beyond its range", stick({3, 0}), kFullRight},
        TiltCase{"d-pad right", [](Input& in) { in.onGamepadButtonDown(0, GamepadButton::DPadRight); },
                 kFullRight},
        TiltCase{"arrow and stick add up",
                 [](Input& in) {
                     // The arrow gives 1 to the right and the stick, half way past its dead zone,
                     // 0.5 to the left; the sum of 0.5 is half a tilt.
                     in.onKeyDown(Key::Right);
                     in.onGamepadStick(0, {-0.575f, 0});
                 },
                 kHalfRight}));

TEST_F(InputTest, ReleasingOrRemovingTheSourceLevelsTheVirtualTilt) {
    frame(drag({kFullDrag, 0}));
    // The release is at the point the drag had reached, so it is the release and not a move back
    // that levels the tilt.
    frame([](Input& in) { in.onPointerUp(kDown + glm::vec2(kFullDrag, 0)); });
    EXPECT_EQ(input_.acceleration(), kLevel) << "released";

    frame(stick({1, 0}));
    // The number has to match the slot that stick() uses; no centring event is sent before the
    // controller goes.
    frame([](Input& in) { in.onGamepadRemoved(2); });
    EXPECT_EQ(input_.acceleration(), kLevel) << "controller gone";
}

TEST_F(InputTest, AFingerTakingOverThePointerTiltsFromWhereItIs) {
    frame([](Input& in) {
        in.onTouchDown(1, kDown);
        in.onTouchMove(1, kDown + glm::vec2(kFullDrag, 0));
        // This second finger does not affect the tilt yet, because the first still owns the
        // pointer.
        in.onTouchDown(2, {900, 500});
    });
    EXPECT_NEAR(input_.acceleration().x, 1.0f, 1e-4f);
    // The second finger takes over 500 px right of and 200 px above the old starting point.
    // Measured from there the device would tip at once, so the origin has to move to 900, 500 with
    // the handover.
    frame([](Input& in) { in.onTouchUp(1, kDown + glm::vec2(kFullDrag, 0)); });
    EXPECT_EQ(input_.acceleration(), kLevel);
    frame([](Input& in) { in.onTouchMove(2, glm::vec2(900, 500) + glm::vec2(0, kFullDrag)); });
    EXPECT_NEAR(input_.acceleration().y, 1.0f, 1e-4f);
}

TEST_F(InputTest, ASensorReadingReplacesTheVirtualTilt) {
    EXPECT_EQ(input_.acceleration(), kLevel);
    // Set before the frame begins, so beginFrame() must not clear it. The vector is a little
    // longer than 1 and comes back as given, without being scaled to unit length.
    input_.setAcceleration({0.2f, 0.0f, -1.0f});
    frame(keys({Key::Right}));
    EXPECT_TRUE(input_.hasTiltSensor());
    EXPECT_EQ(input_.acceleration(), glm::vec3(0.2f, 0.0f, -1.0f))
        << "not a per-frame edge, and no arrow key";
}

// --- Device -------------------------------------------------------------------------------------

TEST_F(InputTest, ScreenSize) {
    input_.setScreenSize(1920, 1080);
    EXPECT_EQ(input_.screenWidth(), 1920);
    EXPECT_EQ(input_.screenHeight(), 1080);
    // A width of 0 rejects the call: the former 1920 stays and one error is logged.
    input_.setScreenSize(0, 1080);
    EXPECT_EQ(input_.screenWidth(), 1920);
    EXPECT_EQ(errors_.size(), 1u);
}

} // namespace
} // namespace yb
