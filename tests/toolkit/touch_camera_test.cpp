/*
 * Drives a touch camera with simulated fingers and pointer events and checks where the camera ends
 * up. A step opens an input frame, feeds it events and then advances the world, so the component
 * can compare new positions with those of the frame before. Several checks take the world point
 * under a pixel before a move and expect it under the moved pixel afterwards, which covers pan,
 * zoom and turn at once. A gesture's first frame moves nothing, so tests spend one step on
 * touching down.
 */
#include "toolkit/touch_camera.h"

#include "engine/input/input.h"

#include <cmath>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace yb {
namespace {

// At orthographic size 4 the 1000 px height spans 8 world units, so a pixel covers 0.008 units.
constexpr int kW = 1600, kH = 1000;

class TouchCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        input().setScreenSize(kW, kH);
        SceneObject& o = w.createObject("Main Camera", nullptr, false);
        o.transform().setPosition({0, 0, -10});
        cam = &o.addComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 4;
        touch = &o.addComponent<TouchCamera>();
        touch->m_cam = cam;
        w.bringToLife(o);
    }
    Input& input() { return w.service<Input>(); }
    // One frame whose input events `feed` reports.
    void step(const std::function<void(Input&)>& feed = nullptr) {
        input().beginFrame();
        if (feed) feed(input());
        w.frame(1.0f / 60);
    }
    // The world point under a screen pixel, on the plane 10 units in front of the camera.
    glm::vec3 under(glm::vec2 pixel) const { return cam->screenToWorldPoint({pixel, 10}); }
    glm::vec3 camPos() const { return cam->transform().position(); }

    World w;
    Camera* cam = nullptr;
    TouchCamera* touch = nullptr;
};

// Compares component by component; the default tolerance of 1e-3 units is an eighth of a pixel at
// size 4.
void expectNear(glm::vec3 expected, glm::vec3 actual, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(expected, actual, eps)))
        << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x << ", "
        << actual.y << ", " << actual.z << ")";
}

TEST_F(TouchCameraTest, PinchKeepsThePointUnderTheFingers) {
    // The new size is the old one times the old finger distance over the new. From 100 to 200 px
    // gives 4 * 100 / 200 = 2; from 400 to 20 px would give 80, which is held at 5. A finger line
    // that turns by +90 degrees turns the camera by -90, read back as 270.
    struct Case {
        const char* what;
        glm::vec2 o0, o1, c0, c1;
        bool canRotate;
        float size;    // orthographic size afterwards
        float degrees; // camera turn about z afterwards, in [0, 360)
    } cases[] = {
        {"spread 100 to 200 px about a fixed midpoint", {850, 500}, {750, 500}, {900, 500}, {700, 500}, false, 2, 0},
        {"pinch in far stops at the largest zoom", {1000, 500}, {600, 500}, {810, 500}, {790, 500}, false, 5, 0},
        {"spread while the midpoint moves", {300, 300}, {200, 200}, {1100, 700}, {900, 600}, false,
         4 * std::sqrt(2.0f) * 100 / std::sqrt(200.0f * 200 + 100 * 100), 0},
        {"fingers turning a quarter counter-clockwise turn the camera back", {900, 500}, {700, 500}, {800, 600}, {800, 400}, true, 4, 270},
        {"the same turn without rotation only pans", {900, 500}, {700, 500}, {800, 600}, {800, 400}, false, 4, 0},
        {"turn and spread together", {900, 500}, {700, 500}, {800, 700}, {800, 300}, true, 2, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->transform().setPosition({0, 0, -10});
        cam->transform().setLocalRotation({1, 0, 0, 0});
        cam->orthographicSize = 4;
        touch->m_bCanRotate = c.canRotate;
        step([&](Input& in) {
            in.onTouchDown(1, c.o0);
            in.onTouchDown(2, c.o1);
        });
        expectNear({0, 0, -10}, camPos()); // a gesture's first frame moves nothing
        // Taken with the old size and pose; the check after the move uses the new ones.
        const glm::vec3 held = under((c.o0 + c.o1) / 2.0f);
        step([&](Input& in) {
            in.onTouchMove(1, c.c0);
            in.onTouchMove(2, c.c1);
        });
        EXPECT_NEAR(c.size, cam->orthographicSize, 1e-3f);
        EXPECT_NEAR(c.degrees, cam->transform().eulerAngles().z, 1e-2f);
        expectNear(held, under((c.c0 + c.c1) / 2.0f));
        step([&](Input& in) {
            in.onTouchUp(1, c.c0);
            in.onTouchUp(2, c.c1);
        });
        // A frame without fingers ends the gesture, so the next case's touches count as a new one.
        step();
    }
}

TEST_F(TouchCameraTest, FingersAtOnePointPanButZoomOnlyOnceTheyPartAgain) {
    step([](Input& in) {
        in.onTouchDown(1, {800, 500});
        in.onTouchDown(2, {800, 500});
    });
    const glm::vec3 held = under({800, 500});
    step([](Input& in) {
        in.onTouchMove(1, {900, 500});
        in.onTouchMove(2, {900, 500});
    });
    EXPECT_FLOAT_EQ(4, cam->orthographicSize);
    expectNear(held, under({900, 500}));
    // The fingers are now 50 px apart, but the frame before had a distance of 0, and scaling by 0
    // / 50 would collapse the size to 0.
    step([](Input& in) { in.onTouchMove(1, {950, 500}); });
    EXPECT_FLOAT_EQ(4, cam->orthographicSize) << "the previous frame had no spread to compare with";
    step([](Input& in) { in.onTouchMove(1, {1000, 500}); });
    EXPECT_NEAR(2, cam->orthographicSize, 1e-4f) << "50 px apart, then 100";
    EXPECT_TRUE(std::isfinite(camPos().x) && std::isfinite(camPos().y));
}

TEST_F(TouchCameraTest, DragMovesAgainstThePointerByTheDistanceItCovered) {
    cam->orthographicSize = 5;
    w.setTimeScale(0); // the camera works while a game is paused
    step([](Input& in) { in.onPointerDown({800, 500}); });
    expectNear({0, 0, -10}, camPos()); // a drag's first frame moves nothing
    // Size 5 puts 10 units on 1000 px, so 50 px to the right moves the camera 0.5 units to the
    // left.
    step([](Input& in) { in.onPointerMove({850, 500}); });
    expectNear({-0.5f, 0, -10}, camPos());
    step([](Input& in) { in.onPointerUp({850, 500}); });
    EXPECT_FALSE(touch->m_arV2OldTouches[0]) << "idle once released";
    step([](Input& in) { in.onPointerDown({100, 100}); });
    expectNear({-0.5f, 0, -10}, camPos()); // a new drag starts without a jump
}

TEST_F(TouchCameraTest, PerspectiveDragKeepsTheTargetDepthUnderThePointer) {
    cam->orthographic = false;
    SceneObject& target = w.createObject("target");
    target.transform().setPosition({0, 0, 15});
    touch->m_transDepthTarget = &target.transform();
    step([](Input& in) { in.onPointerDown({800, 500}); });
    // Depth 25 is the distance from the camera at z = -10 to the target at z = 15. In perspective
    // the world distance per pixel grows with depth, so the point stays under the pointer just at
    // the depth the drag is scaled for.
    const glm::vec3 grabbed = cam->screenToWorldPoint({800, 500, 25});
    step([](Input& in) { in.onPointerMove({1000, 650}); });
    expectNear(grabbed, cam->screenToWorldPoint({1000, 650, 25}));
}

TEST_F(TouchCameraTest, LiftingOneOfTwoFingersHandsOverWithoutAJump) {
    step([](Input& in) {
        in.onTouchDown(1, {700, 500});
        in.onTouchDown(2, {900, 500});
    });
    step([](Input& in) { in.onTouchMove(2, {1000, 500}); });
    const glm::vec3 before = camPos();
    const float size = cam->orthographicSize;
    // The first finger goes: the pointer jumps to the second one, which stays down.
    step([](Input& in) { in.onTouchUp(1, {700, 500}); });
    // Comparing finger 2 at x = 1000 with finger 1's old place at x = 700 would shift the camera
    // by 300 px.
    step();
    expectNear(before, camPos());
    EXPECT_FLOAT_EQ(size, cam->orthographicSize);
    const glm::vec3 held = under({1000, 500});
    step([](Input& in) { in.onTouchMove(2, {1100, 520}); });
    expectNear(held, under({1100, 520}));
}

} // namespace
} // namespace yb
