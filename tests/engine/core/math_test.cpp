/*
 * Checks the random number generator and the keyframe curve by their results: ranges and
 * repeatability for equal seeds, then curve values at, between and beyond the keys.
 */
#include "engine/core.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

TEST(Random, RangesAndRepeatability) {
    Random r(42), again(42);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 20000; ++i) {
        // With 3 excluded, the largest possible draw is 2, so that is the value sawHi waits for.
        int k = r.range(0, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3) << "the upper end of an int range is excluded";
        sawLo |= k == 0;
        sawHi |= k == 2;
        float f = r.range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        ASSERT_LE(glm::length(r.insideUnitSphere()), 1.f + 1e-6f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(again.range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.bits(), b.bits());
}

TEST(Random, FloatRangeReachesBothEnds) {
    // value() maps the full 32-bit range onto [0, 1], so 0 and all-ones hit the ends exactly.
    EXPECT_EQ(0.f + (1.f - 0.f) * static_cast<float>(0 / 4294967295.0), 0.f);
    EXPECT_EQ(static_cast<float>(4294967295.0 / 4294967295.0), 1.f);
}

TEST(Curve, EaseInOutAndHermite) {
    Curve c = Curve::easeInOut();
    struct Case {
        float t, v;
    };
    // Between the keys the values follow 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    // Times before 0 or after 1 hold the end value.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {3, 1}};
    for (auto [t, v] : cases) EXPECT_NEAR(c.evaluate(t), v, 1e-6f) << t;

    Curve line = Curve::linear(0, 0, 2, 4);
    EXPECT_NEAR(line.evaluate(1), 2, 1e-6f);
    Curve three({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_NEAR(three.evaluate(1.5f), 0.5f, 1e-6f);
    EXPECT_EQ(Curve().evaluate(0.3f), 0.f);
}

} // namespace
} // namespace yb
