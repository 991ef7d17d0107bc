/*
 * Checks how a phone's motion reading becomes the tilt of the shown screen: the reading is scaled
 * so that g becomes 1, negated and turned by the screen angle, and a reading with a NaN or
 * infinite part gives no tilt.
 */
#include "app/device_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace yb::test {
namespace {

constexpr float g = 9.80665f;

struct Case {
    const char* pose;
    glm::vec3 reading;
    int screenAngle;
    // At angle 90 the scaled, negated reading (x, y) becomes (-y, x): {g, 0, 0} gives (-1, 0) and
    // then (0, -1), which is down on the shown screen.
    glm::vec3 tilt;
};

// How the phone is held, what its sensor then reads in its own axes, and the tilt the game sees.
const Case kCases[] = {
    {"flat on the table", {0, 0, g}, 0, {0, 0, -1}},
    {"flat, screen turned", {0, 0, g}, 90, {0, 0, -1}},
    {"upright in portrait", {0, g, 0}, 0, {0, -1, 0}},
    {"upside down, screen turned with it", {0, -g, 0}, 180, {0, -1, 0}},
    {"landscape, top to the left", {g, 0, 0}, 90, {0, -1, 0}},
    {"landscape, top to the right", {-g, 0, 0}, 270, {0, -1, 0}},
    {"landscape, top to the right, angle given negative", {-g, 0, 0}, -90, {0, -1, 0}},
    {"portrait, leaning to its right", {-g, 0, 0}, 0, {1, 0, 0}},
    {"landscape top left, leaning to the screen's right", {0, g, 0}, 90, {1, 0, 0}},
};

TEST(DeviceMotion, ReadingsBecomeTheTiltOfTheShownScreen) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pose);
        const auto tilt = tiltFromDeviceMotion(c.reading, c.screenAngle);
        ASSERT_TRUE(tilt.has_value());
        EXPECT_NEAR(tilt->x, c.tilt.x, 1e-5f);
        EXPECT_NEAR(tilt->y, c.tilt.y, 1e-5f);
        EXPECT_NEAR(tilt->z, c.tilt.z, 1e-5f);
    }
}

TEST(DeviceMotion, MissingValuesGiveNoTilt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad axis is enough to refuse the whole reading, whichever axis it is and whatever the
    // angle.
    EXPECT_FALSE(tiltFromDeviceMotion({nan, 0, g}, 0));
    EXPECT_FALSE(tiltFromDeviceMotion({0, inf, g}, 0));
    EXPECT_FALSE(tiltFromDeviceMotion({0, 0, nan}, 90));
}

} // namespace
} // namespace yb::test
