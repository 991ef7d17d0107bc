/*
 * Runs coroutine sequences in a World one frame at a time and checks when their steps run, what
 * stops them, and what they cost in stack and memory. The fixture holds a world with one object
 * and one host behaviour; tests start routines on the host, advance with frames(), then read
 * counters, flags or traces that the coroutines write through references. Those variables belong
 * to the test body, so the world must not be advanced once they are gone. A routine runs up to its
 * first suspension inside startRoutine itself, so results already include one step before any
 * frame.
 */
#include "support/counting_new.h"
#include "probe.h"

#include <array>
#include <numeric>

#include <gtest/gtest.h>

namespace yb::test {
namespace {

struct Host : Behaviour {
    YB_COMPONENT(Host)
};

// Has no end of its own, so n grows for as long as something resumes it: one at the start plus one
// for each frame it lives through.
Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_await wait::frame();
    }
}

// The awaiter comes by value so that it lives in the coroutine frame until the wait is over; the
// flag is a reference and must outlive the wait.
Routine after(WaitAwaiter w, bool& fired) {
    co_await std::move(w);
    fired = true;
}

struct Fixture : ::testing::Test {
    Journal j; // outlives the world, whose teardown still writes to it
    World w;
    // Both references point at things the world owns, and members are built in declaration order,
    // so the world must stay above them.
    SceneObject& obj = w.createObject("host");
    Host& host = obj.addComponent<Host>();
    // Timed tests count on the default step: five frames of 0.1 s make half a second.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
};

using Sequences = Fixture;

TEST_F(Sequences, FirstStepRunsAtOnce) {
    int n = 0;
    host.startRoutine(countFrames(n));
    EXPECT_EQ(n, 1);
    frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(Sequences, ScaledWaitsStandStillAtTimeScaleZeroUnscaledDoNot) {
    bool scaled = false, unscaled = false;
    w.setTimeScale(0);
    host.startRoutine(after(wait::seconds(0.5f), scaled));
    host.startRoutine(after(wait::realSeconds(0.5f), unscaled));
    // Ten frames pass one real second, enough for the unscaled wait, while scaled time has not
    // moved at all.
    frames(10);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    w.setTimeScale(1);
    // Scaled time only starts now: four frames give 0.4 s, and the fifth reaches the 0.5 s asked
    // for.
    frames(4);
    EXPECT_FALSE(scaled);
    frames(1);
    EXPECT_TRUE(scaled);
}

TEST_F(Sequences, ZeroWaitResumesOnALaterFrameNotDuringTheCall) {
    bool fired = false;
    host.startRoutine(after(wait::seconds(0), fired));
    EXPECT_FALSE(fired);
    frames(1);
    EXPECT_TRUE(fired);
}

TEST_F(Sequences, WaitUntilChecksOncePerFrame) {
    bool go = false, fired = false;
    // The condition holds `go` by reference, so a change made between two frames is seen at the
    // next check.
    host.startRoutine(after(wait::until([&] { return go; }), fired));
    frames(3);
    EXPECT_FALSE(fired);
    go = true;
    frames(1);
    EXPECT_TRUE(fired);
}

TEST_F(Sequences, DeactivationAndDestructionStopDisablingDoesNot) {
    int n = 0;
    host.startRoutine(countFrames(n));
    host.setEnabled(false);
    frames(2);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(n, 3) << "disabling the behaviour alone keeps its sequences";
    // No frame runs between the two calls, so the stop has to happen in the deactivation itself,
    // and activating again must not revive anything.
    obj.setActive(false);
    obj.setActive(true);
    frames(2);
    EXPECT_EQ(n, 3) << "deactivation stops them for good";
    EXPECT_EQ(host.runningRoutines(), 0);

    host.startRoutine(countFrames(n));
    w.destroy(obj);
    frames(2);
    // The new sequence adds its first step inside startRoutine, 3 to 4, and the destruction comes
    // before any frame could add another.
    EXPECT_EQ(n, 4);
}

// Destroys its target in its per-frame step, as a tap handler does.
struct Destroyer : Behaviour {
    YB_COMPONENT(Destroyer)
    SceneObject* target = nullptr;
    // The exchange empties `target` before the call, so later frames of a destroyer that lives on
    // do not ask again for an object that is gone.
    void onFrame() override {
        if (target) world().destroy(*std::exchange(target, nullptr));
    }
};

TEST_F(Sequences, AnObjectWaitingToBeDestroyedRunsNoMoreSequencesNorDoItsChildren) {
    auto& child = w.createObject("child", &obj.transform());
    auto& childHost = child.addComponent<Host>();
    bool own = false, childs = false, other = false;
    host.startRoutine(after(wait::frame(), own));
    childHost.startRoutine(after(wait::frame(), childs));
    auto& killer = w.createObject("killer").addComponent<Destroyer>();
    killer.startRoutine(after(wait::frame(), other));
    // All three sequences are due in the same frame. The destroyer's onFrame comes before
    // sequences resume, so the host and its child are already condemned when their turn arrives.
    killer.target = &obj;
    frames(1);
    EXPECT_FALSE(own);
    EXPECT_FALSE(childs);
    EXPECT_TRUE(other) << "the destroyer itself lives on";
    EXPECT_EQ(nullptr, w.find("host"));
}

TEST_F(Sequences, StopAllStopsEveryOneAndStartingOnInactiveIsRefused) {
    int a = 0, b = 0;
    host.startRoutine(countFrames(a));
    host.startRoutine(countFrames(b));
    EXPECT_EQ(host.runningRoutines(), 2);
    host.stopAllRoutines();
    frames(2);
    EXPECT_EQ(a + b, 2);

    LogCapture log;
    obj.setActive(false);
    host.startRoutine(countFrames(a));
    // A refused start does not run even the first step, so `a` keeps the 1 from its earlier
    // sequence.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(log.errors.size(), 1u);
}

Routine inner(std::vector<int>& trace) {
    trace.push_back(1);
    co_await wait::frame();
    trace.push_back(2);
}

Routine outer(std::vector<int>& trace) {
    trace.push_back(0);
    co_await inner(trace);
    trace.push_back(3);
    co_await inner(trace);
    trace.push_back(4);
}

TEST_F(Sequences, AwaitingARoutineRunsItToItsEnd) {
    std::vector<int> trace;
    host.startRoutine(outer(trace));
    EXPECT_EQ(trace, (std::vector<int>{0, 1}));
    // When inner ends, outer goes on in the same frame: this one adds 2 from inner, 3 from outer,
    // and 1 from the second inner, which then waits.
    frames(1);
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 1}));
    frames(1);
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
    EXPECT_EQ(host.runningRoutines(), 0);
}

// Only the innermost level waits for a frame. Each level above it adds one to `unwound` as its
// child ends, so a full unwinding gives exactly `depth`.
Routine nested(int depth, int& deepest, int& unwound) {
    if (depth == 0) {
        co_await wait::frame();
        deepest = 1;
    } else {
        co_await nested(depth - 1, deepest, unwound);
        ++unwound;
    }
}

Routine finishesAtOnce(long& n) {
    ++n;
    co_return;
}

// The awaited routine never waits for a frame, so the whole loop finishes inside startRoutine.
Routine manyInTurn(long count, long& n) {
    for (long i = 0; i < count; ++i)
        co_await finishesAtOnce(n);
}

// Were a routine's end to resume its parent from inside itself, each of these would take a stack
// frame per level or per await, and overflow the stack long before the end.
TEST_F(Sequences, DeepNestingAndLongRunsKeepTheStackFlat) {
    constexpr int kDepth = 200000;
    int deepest = 0, unwound = 0;
    host.startRoutine(nested(kDepth, deepest, unwound));
    EXPECT_EQ(deepest, 0);
    frames(1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(unwound, kDepth);

    long n = 0;
    host.startRoutine(manyInTurn(2000000, n));
    EXPECT_EQ(n, 2000000);
    EXPECT_EQ(host.runningRoutines(), 0);
}

Routine selfDeactivating(SceneObject& o, int& n) {
    ++n;
    o.setActive(false); // stops this very sequence while it runs
    ++n;
    co_await wait::frame();
    ++n;
}

TEST_F(Sequences, ASequenceThatStopsItselfFinishesItsStepThenNeverResumes) {
    int n = 0;
    host.startRoutine(selfDeactivating(obj, n));
    // The stop does not cut short the step in progress, so the second increment still happens; the
    // third, behind the wait, must not, even after reactivation.
    EXPECT_EQ(n, 2);
    obj.setActive(true);
    frames(2);
    EXPECT_EQ(n, 2);
}

TEST_F(Sequences, SequencesResumeAfterPerFrameStepsAndBeforeAfterFrameSteps) {
    auto& p = obj.addComponent<Probe>();
    p.journal = &j;
    p.tag = "p";
    w.setTimeScale(0);
    // The journal is a parameter and not a capture: the closure is a temporary that is gone by the
    // time the coroutine resumes, while parameters are kept in the coroutine frame.
    host.startRoutine([](Journal& jj) -> Routine {
        co_await wait::frame();
        jj.push_back("sequence");
    }(j));
    w.frame(0.1f);
    Journal expected{"p:first", "p:frame", "sequence", "p:after"};
    EXPECT_EQ(j, expected);
}

// Games start sequences all through play; once frames and tasks of a kind have been used, more of
// them come from what the earlier ones left.
TEST_F(Sequences, StartingAndEndingThemOverAndOverAllocatesNothingOnceWarm) {
    std::vector<int> trace;
    // Room for all 51 * 3 * 7 = 1071 entries, so that growth of the trace is not counted as an
    // allocation by the sequences.
    trace.reserve(4096);
    // Each outer needs two frames to finish, so a round leaves nothing running for the next one.
    auto round = [&] {
        for (int i = 0; i < 3; ++i) host.startRoutine(outer(trace));
        frames(2);
    };
    round();
    const auto before = allocationsSoFar();
    for (int i = 0; i < 50; ++i) round();
    const auto allocated = allocationsSoFar() - before;
    EXPECT_EQ(allocated, 0u);
    EXPECT_EQ(host.runningRoutines(), 0);
    EXPECT_EQ(trace.size(), 51u * 3 * 7);
}

Routine withLargeFrame(int& sum) {
    // The array is used on both sides of the wait, so it has to be stored in the coroutine frame
    // and makes that frame large.
    std::array<int, 4000> values{}; // a frame beyond every size the pool keeps
    std::iota(values.begin(), values.end(), 0);
    co_await wait::frame();
    sum = std::accumulate(values.begin(), values.end(), 0);
}

TEST_F(Sequences, FramesTooLargeToPoolStillRunAndEnd) {
    int sum = 0;
    host.startRoutine(withLargeFrame(sum));
    frames(1);
    EXPECT_EQ(sum, 3999 * 4000 / 2);
    EXPECT_EQ(host.runningRoutines(), 0);
}

} // namespace
} // namespace yb::test
