/*
 * Checks how cameras turn world points into screen pixels and back. The first tests work on a bare
 * CameraView, a plain value that needs no world, with results worked out by hand for a 1280 x 720
 * view. The CameraInWorld tests then put Camera components in a World, where the pixel rectangle
 * comes from the Input service's screen size and the camera's own viewport. They also cover which
 * camera counts as the main one, which the ScreenRays service depends on.
 */
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace yb {
namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A view 10 units behind the origin, looking along +z. The rest stays at its defaults, so the
// expected pixels below depend on the default rectangle, field of view and clip distances.
CameraView lookingForward(bool ortho) {
    CameraView v;
    v.cameraToWorld = glm::mat4(1.0f);
    // glm matrices are stored by column, so index 3 is the translation.
    v.cameraToWorld[3] = glm::vec4(0, 0, -10, 1);
    v.orthographic = ortho;
    return v;
}

TEST(CameraView, PerspectiveMapsTheAxesAndTheViewEdges) {
    const CameraView v = lookingForward(false);
    expectNear(v.worldToScreen({0, 0, 0}), {640, 360, 10});
    // Half the view height at distance 10 for a vertical field of view of 60 degrees: tan(30°) *
    // 10 is about 5.77, which must land on the top edge, y = 720.
    const float top = std::tan(glm::radians(30.0f)) * 10.0f;
    expectNear(v.worldToScreen({0, top, 0}), {640, 720, 10});
    expectNear(v.worldToScreen({top * 16 / 9, 0, 0}), {1280, 360, 10});
    // Left-handed: +x is right of the centre, +y above it; farther points shrink towards it.
    EXPECT_LT(v.worldToScreen({0, 1, 10}).y - 360, v.worldToScreen({0, 1, 0}).y - 360);
    EXPECT_LT(v.worldToScreen({0, 0, -20}).z, 0); // behind the camera
}

TEST(CameraView, OrthographicSizeIsHalfTheViewHeight) {
    CameraView v = lookingForward(true);
    v.orthographicSize = 5;
    // The third value is the distance along the view axis: 3 - (-10) = 13. It does not change x
    // and y here, unlike in the perspective view.
    expectNear(v.worldToScreen({0, 5, 3}), {640, 720, 13});
    expectNear(v.worldToScreen({-5.0f * 16 / 9, -5, 0}), {0, 0, 10});
}

TEST(CameraView, WorldToScreenAndBackIsTheIdentity) {
    for (bool ortho : {false, true}) {
        CameraView v;
        v.orthographic = ortho;
        // Turned about all three axes and moved, so that a swapped axis or a wrong order of
        // rotation and translation cannot cancel out.
        v.cameraToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(3, 2, -7)) * glm::mat4_cast(quatFromEuler({20, 35, 10}));
        v.pixelRect = {100, 50, 400, 600}; // a viewport that is not the whole screen
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.5f, -2, 4), glm::vec3(-3, 5, 1)}) {
            const glm::vec3 s = v.worldToScreen(p);
            expectNear(v.screenToWorld(s), p);
        }
        // The rectangle is x, y, width, height, so this is its bottom left corner, 5 units in
        // front of the camera.
        const glm::vec3 corner = v.screenToWorld({100, 50, 5});
        expectNear(v.worldToScreen(corner), {100, 50, 5});
    }
}

TEST(CameraView, RaysThroughTheScreen) {
    const CameraView p = lookingForward(false);
    Ray centre = p.screenRay({640, 360});
    // Rays start on the near plane, not at the camera's position.
    expectNear(centre.origin, {0, 0, -10 + p.nearClip});
    expectNear(centre.direction, {0, 0, 1}, 1e-5f);
    // A ray through any pixel passes through every world point that maps to that pixel.
    Ray corner = p.screenRay({1280, 720});
    // The depth of 25 is arbitrary: a point at another depth under the same pixel gives the same
    // direction.
    const glm::vec3 target = p.screenToWorld({1280, 720, 25});
    const glm::vec3 toTarget = glm::normalize(target - corner.origin);
    expectNear(corner.direction, toTarget, 1e-4f);
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);

    const CameraView o = lookingForward(true);
    Ray side = o.screenRay({0, 360});
    expectNear(side.direction, {0, 0, 1}, 1e-5f); // parallel rays
    // Orthographic rays differ in origin instead of direction: the left edge lies half the view
    // width from the centre, which is the half height times 16 / 9.
    EXPECT_NEAR(side.origin.x, -o.orthographicSize * 16 / 9, 1e-3);
}

class CameraInWorld : public ::testing::Test {
protected:
    // The tests keep these references while they add more objects, so they need components to stay
    // at their address.
    Camera& addCamera(const char* name, glm::vec3 pos) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(pos);
        return o.addComponent<Camera>();
    }
    World world;
};

TEST_F(CameraInWorld, ComponentUsesTheInputScreenSizeAndItsViewport) {
    world.service<Input>().setScreenSize(720, 1280);
    Camera& cam = addCamera("Main Camera", {0, 0, -10});
    cam.viewportPosition = {0.5f, 0.0f};
    cam.viewportSize = {0.5f, 0.5f};
    // The viewport covers x 360 to 720 and y 0 to 640 of the 720 x 1280 screen, so its centre is
    // (540, 320).
    expectNear(cam.worldToScreenPoint({0, 0, 0}), {540, 320, 10});
    expectNear(cam.screenToWorldPoint({540, 320, 10}), {0, 0, 0});
}

TEST_F(CameraInWorld, MainCameraOrderAndScreenRays) {
    installScreenRays(world);
    EXPECT_FALSE(world.service<ScreenRays>().throughMainCamera({640, 360}));

    Camera& ui = addCamera("UI Camera", {100, 0, -10});
    ui.depth = 5;
    Camera& low = addCamera("Low", {0, 50, -10});
    low.depth = -1;
    auto cams = activeCameras(world);
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[0], &low);
    EXPECT_EQ(Camera::mainCamera(world), &low); // none marked: the lowest depth

    Camera& marked = addCamera("Main Camera", {0, 0, -10});
    marked.main = true;
    EXPECT_EQ(Camera::mainCamera(world), &marked);
    auto ray = world.service<ScreenRays>().throughMainCamera({640, 360});
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->origin.x, 0, 1e-4);
    EXPECT_NEAR(ray->direction.z, 1, 1e-5);

    // An inactive object and a disabled component both take a camera out of the choice. The mark
    // does not help an inactive one, so the lowest depth decides again.
    marked.object().setActive(false);
    EXPECT_EQ(Camera::mainCamera(world), &low);
    low.setEnabled(false);
    ui.object().setActive(false);
    EXPECT_FALSE(world.service<ScreenRays>().throughMainCamera({640, 360}));
}

TEST(Camera, LayerMask) {
    Camera cam;
    EXPECT_TRUE(cam.seesLayer(0));
    EXPECT_TRUE(cam.seesLayer(31));
    // Layer n is bit n. Layer 31 is the sign bit of an int, so the test must look for a set bit
    // and not for a positive value.
    cam.cullingMask = (1 << 5) | (1 << 31);
    EXPECT_FALSE(cam.seesLayer(0));
    EXPECT_TRUE(cam.seesLayer(5));
    EXPECT_TRUE(cam.seesLayer(31));
}

} // namespace
} // namespace yb
