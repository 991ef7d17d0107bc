/*
 * Checks how the fit sizes a camera so that a given rectangle stays in view whatever the screen's
 * shape. Each test assembles a camera and its fit on one object that is not yet alive, sets the
 * fields, then brings it to life. The screen size goes in through the input service, and one world
 * frame lets the fit react before the camera is read.
 */
#include "toolkit/camera_fit.h"

#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// A 16 x 28 board: on wide screens its height decides, on tall ones its width.
TEST(CameraFit, KeepsTheWholeRectangleInViewOnEveryScreenShape) {
    World world;
    auto& object = world.createObject("Main Camera", nullptr, false);
    object.transform().setPosition({4.5f, 11.0f, -30.0f});
    auto& cam = object.addComponent<Camera>();
    cam.orthographic = true;
    auto& fit = object.addComponent<CameraFit>();
    fit.m_cam = &cam;
    fit.m_v2Size = {16.0f, 28.0f};
    world.bringToLife(object);
    struct Case {
        int width, height;
        float halfHeight;
    };
    // The half height is the larger of 14 (half of 28) and 8 / aspect. At 720 x 1280 the width
    // decides: 8 * 1280 / 720 = 14.22, while at 1000 x 1000 it would need only 8, so 14 stands.
    for (const Case c : {Case{1280, 720, 14.0f}, Case{1000, 1000, 14.0f}, Case{720, 1280, 8.0f * 1280 / 720},
                         Case{600, 1400, 8.0f * 1400 / 600}}) {
        world.service<Input>().setScreenSize(c.width, c.height);
        world.frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(c.halfHeight, cam.orthographicSize) << c.width << " x " << c.height;
    }
    EXPECT_EQ(glm::vec3(4.5f, 11.0f, -30.0f), object.transform().position())
        << "the camera stays where it is";
}

TEST(CameraFit, WidensAPerspectiveViewOnTallScreensOnly) {
    World world;
    auto& object = world.createObject("Main Camera", nullptr, false);
    auto& cam = object.addComponent<Camera>();
    auto& fit = object.addComponent<CameraFit>();
    fit.m_cam = &cam;
    fit.m_v2Size = {6.0f, 8.0f};
    fit.m_fDistance = 4.0f;
    world.bringToLife(object);
    struct Case {
        int width, height;
        float halfHeight; // at the rectangle's distance
    };
    for (const Case c : {Case{1280, 720, 4.0f}, Case{720, 1280, 3.0f * 1280 / 720}}) {
        world.service<Input>().setScreenSize(c.width, c.height);
        world.frame(1.0f / 60.0f);
        // Half the field of view and the distance of 4 give back the half height. The wide screen
        // needs 4, so 90 degrees; the tall one needs 3 * 1280 / 720 = 5.33, about 106 degrees.
        EXPECT_NEAR(c.halfHeight, 4.0f * std::tan(glm::radians(cam.fieldOfView * 0.5f)), 1e-4f)
            << c.width << " x " << c.height;
    }
}

TEST(CameraFit, ADisabledFitLeavesTheCameraAsTheSceneSetIt) {
    World world;
    auto& object = world.createObject("Main Camera", nullptr, false);
    auto& cam = object.addComponent<Camera>();
    cam.fieldOfView = 60.0f;
    auto& fit = object.addComponent<CameraFit>();
    fit.m_cam = &cam;
    fit.setEnabled(false);
    world.bringToLife(object);
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(60.0f, cam.fieldOfView);
}

} // namespace
} // namespace yb
