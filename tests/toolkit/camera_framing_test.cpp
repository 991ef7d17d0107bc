/*
 * Checks how a camera is pushed back when its view reaches past a bounds box. The fixture sets up
 * the camera and the box, and each test calls frame() to shape the box and add a live framing
 * component. Tests then compare the push, given in screen pixels, with the camera's position after
 * a world frame. The last test covers a helper that merges the bounds of several colliders.
 */
#include "toolkit/camera_bounds.h"

#include "engine/input/input.h"

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

constexpr int kW = 800, kH = 600;

// An orthographic camera sized so one world unit shows as one pixel, looking at a bounds box.
class CameraFraming : public ::testing::Test {
protected:
    // The orthographic half height of 300 units spans half of 600 pixels, which gives one unit per
    // pixel. Pushes in pixels and camera moves in units can therefore be compared with the same
    // number.
    void SetUp() override {
        w.service<Input>().setScreenSize(kW, kH);
        SceneObject& camObj = w.createObject("Main Camera");
        camObj.transform().setPosition({0, 0, -10});
        cam = &camObj.addComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = kH / 2.0f;
        boundsObj = &w.createObject("Bounds");
        box = &boundsObj->addComponent<BoxCollider>();
        box->setTrigger(true);
    }
    // Bounds from x0 to x1 and y0 to y1 (world units = pixels), then the framing on the camera.
    void frame(float x0, float x1, float y0, float y1) {
        boundsObj->transform().setPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        box->setSize({x1 - x0, y1 - y0, 1});
        // The holder is created without coming to life, so both fields are set before the
        // component wakes; a framing that wakes without them logs an error.
        SceneObject& holder = w.createObject("Framing", nullptr, false);
        framing = &holder.addComponent<CameraUseBounds>();
        framing->m_cam = cam;
        framing->m_boxColBounds = box;
        w.bringToLife(holder);
    }
    glm::vec3 camPos() const { return cam->transform().position(); }

    World w;
    Camera* cam = nullptr;
    SceneObject* boundsObj = nullptr;
    BoxCollider* box = nullptr;
    // Set anew by each frame() call; once its object is destroyed it must not be used until the
    // next call.
    CameraUseBounds* framing = nullptr;
};

// A strip is the part of the view beyond the bounds. Left and bottom strips push in the positive
// direction, right and top ones in the negative, and opposite strips add up: 10 px left and 30 px
// right give 10 - 30 = -20.
TEST_F(CameraFraming, PushesByTheVisibleStrip) {
    // The view spans x in [-400, 400] and y in [-300, 300].
    struct Case {
        const char* what;
        float x0, x1, y0, y1;
        glm::vec2 push;
    } cases[] = {
        {"view inside", -1000, 1000, -1000, 1000, {0, 0}},
        {"edges exactly on the screen's", -400, 400, -300, 300, {0, 0}},
        {"left edge 12 px in", -388, 1000, -1000, 1000, {12, 0}},
        {"right edge 7 px in", -1000, 393, -1000, 1000, {-7, 0}},
        {"narrower: 10 px left, 30 px right", -390, 370, -1000, 1000, {-20, 0}},
        {"bottom edge 25 px up", -1000, 1000, -275, 1000, {0, 25}},
        {"top edge 40 px down, left 5 px in", -395, 1000, -1000, 260, {5, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case moved the camera, and the push is measured from where it stands, so it
        // has to go back first.
        cam->transform().setPosition({0, 0, -10});
        frame(c.x0, c.x1, c.y0, c.y1);
        EXPECT_NEAR(c.push.x, framing->v2ScreenPush().x, 1e-2f);
        EXPECT_NEAR(c.push.y, framing->v2ScreenPush().y, 1e-2f);
        w.frame(0.016f);
        EXPECT_NEAR(c.push.x, camPos().x, 1e-2f) << "one unit per pixel";
        EXPECT_NEAR(c.push.y, camPos().y, 1e-2f);
        EXPECT_FLOAT_EQ(-10, camPos().z);
        // Without this the framings of earlier cases would go on working on the same camera.
        w.destroy(framing->object());
    }
}

TEST_F(CameraFraming, HeldPointerLeavesTheCameraFree) {
    frame(-388, 1000, -1000, 1000);
    w.service<Input>().onPointerDown({100, 100});
    for (int i = 0; i < 5; ++i) w.frame(0.016f);
    EXPECT_FLOAT_EQ(0, camPos().x);
    w.service<Input>().onPointerUp({100, 100});
    // Starts a new input frame after the release, so the next world frame begins with the pointer
    // already up.
    w.service<Input>().beginFrame();
    w.frame(0.016f);
    EXPECT_NEAR(12, camPos().x, 1e-2f);
}

TEST_F(CameraFraming, RectangleFromTheBoxTransformNotItsCentre) {
    frame(0, 2, 0, 1);
    boundsObj->transform().setPosition({5, 5, 0});
    boundsObj->transform().setLocalScale({3, 2, 1});
    box->setCenter({10, 10, 0});
    // The 2 x 1 box scaled by 3 and 2 is 6 wide and 2 high around (5, 5). The rectangle starts at
    // its top left corner, x = 5 - 3 = 2 and y = 5 + 1 = 6; the collider's centre of (10, 10)
    // plays no part.
    EXPECT_EQ((Rect{2, 6, 6, 2}), framing->rectFromBounds());
}

TEST_F(CameraFraming, PerspectiveCameraIsPushedToTheEdgeAtTheBoundsDepth) {
    cam->orthographic = false;
    cam->fieldOfView = 60;
    // At a distance of 10 the view reaches about 7.7 units to each side, so the left edge at -3
    // lies well inside it. The other edges are far enough away to add no push of their own.
    frame(-3, 40, -40, 40);
    ASSERT_GT(framing->v2ScreenPush().x, 1);
    w.frame(0.016f);
    EXPECT_NEAR(0, framing->v2ScreenPush().x, 0.05f) << "the left edge now sits on the screen's";
    EXPECT_NEAR(0, framing->v2ScreenPush().y, 0.05f);
}

TEST_F(CameraFraming, MissingFieldsAreReportedAndNothingMoves) {
    test::LogCapture log;
    // The camera's object is already alive, so the component wakes inside addComponent, before any
    // field can be set, and the error is there at once.
    auto& lone = cam->object().addComponent<CameraUseBounds>();
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_NE(std::string::npos, log.errors[0].find("m_boxColBounds"));
    w.frame(0.016f);
    EXPECT_EQ(glm::vec3(0, 0, -10), camPos());
    w.destroy(lone);
}

TEST(ArrayExtensions, BoundsCollectiveEnclosesEveryCollider) {
    World w;
    std::vector<Collider*> cols;
    for (float x : {0.0f, 3.0f}) {
        SceneObject& o = w.createObject("box");
        o.transform().setPosition({x, 0, 0});
        cols.push_back(&o.addComponent<BoxCollider>());
    }
    const Bounds b = ArrayExtensions::boundsCollective(cols);
    // Unit boxes at x = 0 and x = 3 reach from -0.5 to 3.5: centre 1.5, width 4.
    EXPECT_EQ(glm::vec3(1.5f, 0, 0), b.center);
    EXPECT_EQ(glm::vec3(4, 1, 1), b.size);
}

} // namespace
} // namespace yb
