// The touch-camera demo scene through a real window: it loads cleanly, looks like a snowy scene in
// a screenshot, and the camera can be dragged and is pulled back inside its bounds.
#include "engine/core.h"
#include "engine/data/file_scenes.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/sdl2.h"
#include "engine/render/camera.h"
#include "engine/render/register.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "toolkit/camera_bounds.h"
#include "toolkit/register.h"

#include "../engine/core/probe.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace yb {
namespace {

constexpr int kW = 1280, kH = 720;

struct Rgb {
    int r, g, b;
};

class DemoTouchCamera : public ::testing::Test {
protected:
    // The component types are registered and the renderer attached before the scene is loaded. A
    // skip or a failed assertion leaves this method early, but TearDown still runs.
    void SetUp() override {
        if (!platform.openWindow(hiddenWindow(kW, kH))) GTEST_SKIP() << "no display: cannot make a GL context";
        registerRenderComponents();
        registerPhysicsComponents();
        registerToolkitComponents();
        renderer = Renderer::create();
        ASSERT_NE(renderer, nullptr);
        world.service<Input>().setScreenSize(kW, kH);
        renderer->attach(world);
        world.setSceneSource(std::make_unique<FileScenes>(world.service<Resources>()));
        world.loadScene("demo_touch_camera");
        cam = Camera::mainCamera(world);
        ASSERT_NE(cam, nullptr);
    }
    void TearDown() override {
        // The renderer is null when SetUp stopped before creating it. It is released here, while
        // the window and the world it was attached to still exist.
        if (renderer) renderer->detach(world);
        renderer.reset();
    }
    // Events are fed between beginFrame and the world frame, so they count as new in exactly this
    // frame. Without a feed the frame simply runs with the pointer as it was.
    void step(const std::function<void(Input&)>& feed = nullptr) {
        world.service<Input>().beginFrame();
        if (feed) feed(world.service<Input>());
        world.frame(1.0f / 60);
    }
    // The colour where a world point shows in the picture (rows from the top).
    Rgb at(const Picture& p, glm::vec3 worldPoint) const {
        const glm::vec3 s = cam->worldToScreenPoint(worldPoint);
        // Screen points count y from the bottom and picture rows from the top, hence the flip;
        // each pixel takes four bytes. The point (640, 360) lies in row 720 - 1 - 360 = 359, at
        // byte (359 * 1280 + 640) * 4 = 1840640. The world point must be in view, as the index is
        // not checked.
        const std::size_t i = (std::size_t(p.height - 1 - int(s.y)) * p.width + int(s.x)) * 4;
        return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
    }
    glm::vec3 centreOf(const char* path) const { return world.find(path)->transform().position(); }

    // Declared first, so that it already listens while the platform and the world are built and
    // the scene loads.
    test::LogCapture log;
    Sdl2Platform platform;
    World world;
    std::unique_ptr<Renderer> renderer;
    Camera* cam = nullptr;
};

TEST_F(DemoTouchCamera, LoadsAndShowsTheSnowyScene) {
    // The message after the check is evaluated only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    step();
    const glm::vec3 start = cam->transform().position();
    const auto shot = std::filesystem::current_path() / "demo_touch_camera.png";
    ASSERT_TRUE(render::captureScreenshot(world, *renderer, shot.string()));
    const auto pic = render::renderToPicture(world, *renderer);
    ASSERT_TRUE(pic);
    const Rgb head = at(*pic, centreOf("Snowman/Head"));
    // The three channels must average more than 170.
    EXPECT_GT(head.r + head.g + head.b, 3 * 170) << "a lit snowball";
    const Rgb red = at(*pic, centreOf("Present Red") + glm::vec3(0.3f, 0, -0.5f));
    EXPECT_GT(red.r, 2 * red.g) << "berry red paper";
    const Rgb tree = at(*pic, centreOf("Big Tree") + glm::vec3(0, 1.5f, 0));
    EXPECT_GT(tree.g, tree.r) << "pine needles";
    EXPECT_EQ(start, cam->transform().position()) << "the view starts inside its bounds";
}

TEST_F(DemoTouchCamera, DraggedOutTheViewComesBackInsideOnRelease) {
    auto* framing = world.findObjectOfType<CameraUseBounds>();
    ASSERT_NE(framing, nullptr);
    step([](Input& in) { in.onPointerDown({640, 360}); });
    // 21 moves of 200 px, the first at the press position itself. They run far beyond the 1280 px
    // window, which works because they go straight to the input service.
    for (float x = 640; x <= 640 + 4000; x += 200) step([x](Input& in) { in.onPointerMove({x, 360}); });
    EXPECT_GT(framing->v2ScreenPush().x, 1) << "dragged past the left edge while held";
    // Released where the last move ended, so the release adds no drag of its own; the step after
    // it gives the framing a frame with the pointer up.
    step([](Input& in) { in.onPointerUp({4640, 360}); });
    step();
    EXPECT_NEAR(0, framing->v2ScreenPush().x, 0.5f);
    EXPECT_NEAR(0, framing->v2ScreenPush().y, 0.5f);
}

} // namespace
} // namespace yb
