/*
 * Checks how TLBehaviour runs delayed calls and caches its object's transform. The fixture holds
 * one world with one component, and run() steps that world in short frames, so delays elapse in
 * simulated time. Most callbacks add to the shared counter, which shows both whether and how often
 * they fired.
 */
#include "toolkit/tl_behaviour.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

struct Delays : ::testing::Test {
    World w;
    SceneObject& obj = w.createObject("obj");
    TLBehaviour& b = obj.addComponent<TLBehaviour>();
    int calls = 0;
    // The 1e-4 margin absorbs rounding in the summed t: run(0.2f) steps at t = 0 and 0.1 and stops
    // at about 0.2, which makes two frames.
    void run(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) w.frame(dt);
    }
};

TEST_F(Delays, TransformIsCachedAtCreationAndAbsentBefore) {
    EXPECT_EQ(b.trans(), &obj.transform());
    SceneObject& off = w.createObject("off");
    off.setActive(false);
    auto& late = off.addComponent<TLBehaviour>();
    EXPECT_EQ(late.trans(), nullptr);
}

TEST_F(Delays, ZeroDelayFiresOnALaterFrame) {
    b.delay(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    w.frame(0.1f);
    EXPECT_EQ(calls, 1);
    run(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Delays, WaitCountsOnlyScaledTime) {
    w.setTimeScale(0);
    b.delay(2, [&] { ++calls; });
    run(10);
    EXPECT_EQ(calls, 0);
    w.setTimeScale(1);
    // 19 frames bring 1.9 s of scaled time and the next one completes the 2 s; the ten frozen
    // seconds added nothing.
    run(1.9f);
    EXPECT_EQ(calls, 0);
    run(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Delays, DeactivationLosesPendingCallsForGood) {
    b.delay(0.5f, [&] { ++calls; });
    obj.setActive(false);
    obj.setActive(true);
    run(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(Delays, OverlappingDelaysFireOnceEach) {
    std::vector<int> order;
    b.delay(0.3f, [&] { order.push_back(3); });
    b.delay(0.1f, [&] { order.push_back(1); });
    b.delay(0.2f, [&] { order.push_back(2); });
    run(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Delays, BuiltSequenceRunsOnlyWhenStartedAndChains) {
    Routine unstarted = b.ieDelay(0, [&] { ++calls; });
    run(1);
    EXPECT_EQ(calls, 0);
    // State comes in as reference parameters because captures would live in the closure, not in
    // the coroutine frame.
    auto chain = [](TLBehaviour& self, int& n) -> Routine {
        co_await self.ieDelay(0.2f, [&n] { n += 1; });
        co_await self.ieDelay(0.2f, [&n] { n += 10; });
    };
    b.startRoutine(chain(b, calls));
    run(0.2f);
    EXPECT_EQ(calls, 1);
    run(0.2f);
    EXPECT_EQ(calls, 11);
}

} // namespace
} // namespace yb
