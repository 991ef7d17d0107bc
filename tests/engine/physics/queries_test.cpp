/*
 * Asks a small physics scene questions directly and through the pointer, and checks the answers.
 * Direct tests cast rays by layer, length and trigger, and read the world bounds of collider
 * shapes; one drops a mesh collider on the floor. Press tests swap the main camera for a
 * pixel-to-ray function, then feed pointer events through Input and a world frame, reading the
 * outcome from the probe's event list. Raycasts and bounds on newly made objects are asked without
 * a frame, while a later move is followed by a frame before the ray is cast.
 */
#include "engine/input/input.h"
#include "physics_fixture.h"

#include "engine/ui.h"

namespace yb::test {
namespace {

struct Rays : PhysicsScene {
    // Three unit boxes straight ahead along +z, on layers 1, 2 and 3.
    void SetUp() override {
        // Box i is centred at z = 2i with half a unit of depth in front, so a ray from the origin
        // meets the near faces at 1.5, 3.5 and 5.5. The layer is set after the collider exists, so
        // a late layer change must still count in the queries.
        for (int i = 1; i <= 3; ++i) box("box" + std::to_string(i), {0, 0, 2.f * i}).setLayer(i);
    }
};

struct RayCase {
    const char* name;
    LayerMask mask;
    float maxDistance;
    const char* expected; // nullptr: no hit
    // Not read in rows that expect no hit.
    float distance;
};

TEST_F(Rays, NearestHitWithinMaskAndLength) {
    const float inf = std::numeric_limits<float>::infinity();
    const RayCase cases[] = {
        {"every layer", kAllLayers, inf, "box1", 1.5f},
        {"first layer masked out", ~layerBit(1), inf, "box2", 3.5f},
        {"only the farthest", layerBit(3), inf, "box3", 5.5f},
        {"too short for the farthest", layerBit(3), 5.f, nullptr, 0},
        {"just long enough", layerBit(2), 3.6f, "box2", 3.5f},
        {"a layer nobody is on", layerBit(7), inf, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        // The direction has length 1 and the start is the origin, so the distance equals the z of
        // the hit point. With a limit of 5 the third box is missed because its face is at 5.5,
        // while 3.6 just reaches the second at 3.5.
        auto hit = physics().raycast({{0, 0, 0}, {0, 0, 1}}, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        // An ASSERT, because the checks below read through hit and would have nothing to read if
        // it were empty.
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->object().name(), c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f) << c.name;
    }
}

TEST_F(Rays, TriggersCountUnlessLeftOut) {
    // The thin trigger's near face is at z = 0.9, ahead of box1 at 1.5, so it wins whenever
    // triggers count.
    trigger("mist", {0, 0, 1}, {1, 1, 0.2f});
    EXPECT_EQ(physics().raycast({{0, 0, 0}, {0, 0, 1}})->collider->object().name(), "mist");
    // The last argument leaves triggers out; the ray must go on through the mist rather than stop
    // there and report nothing.
    EXPECT_EQ(physics().raycast({{0, 0, 0}, {0, 0, 1}}, 100, kAllLayers, false)->collider->object().name(), "box1");
}

TEST_F(Rays, MovedInCodeIsSeenByTheNextFramesQueries) {
    // At x = 5 the box is clear of the ray along x = 0, which leaves box2 as the nearest.
    w.find("box1")->transform().setPosition({5, 0, 2});
    // Half of a 0.02 s fixed step, so the new position has to reach the queries through the frame
    // itself, not through a simulation step.
    w.frame(0.01f); // no fixed step yet
    auto hit = physics().raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "box2");
}

TEST_F(Rays, HitsNameTheChildColliderOfACompoundBody) {
    SceneObject& body = w.createObject("body");
    body.transform().setPosition({0, 10, 0});
    // Without this the step below would pull the body off y = 10, where the rays are aimed.
    body.addComponent<Rigidbody>().setUseGravity(false);
    SceneObject& near = w.createObject("near", &body.transform());
    near.transform().setLocalPosition({0, 0, 1});
    near.addComponent<SphereCollider>();
    SceneObject& far = w.createObject("far", &body.transform());
    far.transform().setLocalPosition({0, 0, 3});
    far.addComponent<SphereCollider>();
    // The layer is set on the child, not on the body, so the second ray finds this sphere only if
    // masks look at the collider's own object.
    far.setLayer(5);
    steps(1);
    auto hit = physics().raycast({{0, 10, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "near");
    // The sphere centred at z = 1 is met at 0.5, so the default radius is 0.5; the far one at z =
    // 3 is met at 2.5 in the same way.
    EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
    hit = physics().raycast({{0, 10, 0}, {0, 0, 1}}, 100, layerBit(5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "far");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

struct BoundsCase {
    const char* name;
    void (*make)(SceneObject&);
    // World space, with size as the full extent and not half of it.
    glm::vec3 center, size;
};

TEST_F(PhysicsScene, BoundsFollowTransformAndShape) {
    const BoundsCase cases[] = {
        {"moved box", [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({2, 4, 6}); }, {1, 2, 3}, {2, 4, 6}},
        {"scaled box with centre", [](SceneObject& o) {
             // The centre offset is local and scales too: 1 * 2 added to x = 1 gives 3, and the
             // default unit box becomes 2 wide.
             o.transform().setLocalScale({2, 1, 1});
             o.addComponent<BoxCollider>().setCenter({1, 0, 0});
         }, {3, 2, 3}, {2, 1, 1}},
        {"turned box", [](SceneObject& o) {
             // A unit square turned by 45 degrees spans its diagonal, the square root of 2, in x
             // and y; z keeps its 1.
             o.transform().setLocalEulerAngles({0, 0, 45});
             o.addComponent<BoxCollider>();
         }, {1, 2, 3}, {1.41421f, 1.41421f, 1}},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(2); }, {1, 2, 3}, {4, 4, 4}},
        {"lying capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>().setDirection(0); }, {1, 2, 3}, {2, 1, 1}},
    };
    for (const BoundsCase& c : cases) {
        SceneObject& o = w.createObject(c.name);
        o.transform().setPosition({1, 2, 3});
        c.make(o);
        // Read with no frame in between, so the bounds must already reflect the position, scale
        // and turn just set.
        Bounds b = o.getComponent<Collider>()->bounds();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.center[a], c.center[a], 1e-4f) << c.name;
            EXPECT_NEAR(b.size[a], c.size[a], 1e-4f) << c.name;
        }
        EXPECT_TRUE(b.contains(c.center)) << c.name;
        // Half a size lies between the centre and a face, so a full size away is outside on each
        // axis.
        EXPECT_FALSE(b.contains(c.center + c.size)) << c.name;
    }
}

TEST_F(PhysicsScene, ConvexMeshColliderNeedsFourPoints) {
    floor();
    SceneObject& o = w.createObject("pyramid");
    o.transform().setPosition({0, 3, 0});
    auto& mesh = o.addComponent<MeshCollider>();
    o.addComponent<Rigidbody>();
    LogCapture log;
    // Two points enclose no volume. The collider must report this once and stay usable for the
    // call with five points below.
    mesh.setPoints({{-1, 0, -1}, {1, 0, -1}});
    steps(1);
    EXPECT_EQ(log.errors.size(), 1u);
    mesh.setPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}});
    // 200 steps make 4 s, time to fall 3 units and settle. The base is at local y = 0, so the
    // object's own y ends at the floor's top face.
    steps(200);
    EXPECT_NEAR(o.transform().position().y, 0.f, 0.03f); // rests on its flat base
}

// Presses through a main camera that looks along +z from z = -10, one world unit per 100 px.
struct Presses : PhysicsScene {
    // The base class builds the world before this member is initialised, so the service can be
    // taken here.
    Input& input = w.service<Input>();
    PhysicsProbe* probe = nullptr;
    void SetUp() override {
        // Pixel (100, 100) gives a ray at x = 1, y = 1, the middle of the button, which therefore
        // covers pixels 50 to 150 both ways.
        w.service<ScreenRays>().mainCamera = [](glm::vec2 px) {
            return std::optional<Ray>(Ray{{px.x / 100, px.y / 100, -10}, {0, 0, 1}});
        };
        probe = &box("button", {1, 1, 0}).addComponent<PhysicsProbe>();
    }
    // The events must lie between beginFrame and the world's frame that acts on them. At 1/60 s
    // the first frame is shorter than a fixed step, so a press must be delivered without waiting
    // for one.
    void frame(void (*events)(Input&)) {
        input.beginFrame();
        events(input);
        w.frame(1.f / 60);
    }
};

TEST_F(Presses, PressAndReleaseOverTheColliderReachItsBehaviours) {
    frame([](Input& in) { in.onPointerDown({100, 100}); });
    EXPECT_EQ(probe->events, std::vector<std::string>{"pressed"});
    // Still within the button's pixels, so the release counts, and the move itself adds no event.
    frame([](Input& in) { in.onPointerMove({110, 90}); });
    frame([](Input& in) { in.onPointerUp({110, 90}); });
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(Presses, QuickTapInOneFrameGivesBoth) {
    frame([](Input& in) {
        in.onPointerDown({100, 100});
        in.onPointerUp({100, 100});
    });
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(Presses, ReleaseElsewhereOrPressElsewhereIsNotAClick) {
    frame([](Input& in) { in.onPointerDown({100, 100}); });
    // Pixel (400, 400) is world (4, 4), well off the button. The probe hears neither this release
    // nor the later one that follows a press out there.
    frame([](Input& in) { in.onPointerUp({400, 400}); });
    frame([](Input& in) { in.onPointerDown({400, 400}); });
    frame([](Input& in) { in.onPointerUp({100, 100}); });
    EXPECT_EQ(probe->events, std::vector<std::string>{"pressed"});
}

// The UI takes presses on its buttons and blocking panels; the collider behind never sees them,
// whether the UI joined the frame before physics or, as here, after it.
TEST_F(Presses, APressTheUiTakesStaysWithTheUi) {
    input.setScreenSize(1280, 720);
    auto& root = w.createObject("UI Root").addComponent<UiRoot>();
    auto& cover = w.createObject("Cover", &root.transform());
    // UI positions count from the screen's centre, so half of 1280 x 720 is taken off. With its
    // size of 40 the sprite covers pixels 80 to 120.
    cover.transform().setLocalPosition({100 - 640, 100 - 360, 0}); // over the collider's pixel
    auto& sprite = cover.addComponent<UiSprite>();
    sprite.m_v2Size = {40, 40};

    const auto tap = [this] {
        frame([](Input& in) { in.onPointerDown({100, 100}); });
        frame([](Input& in) { in.onPointerUp({100, 100}); });
    };
    tap();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pressed", "released"})) << "a plain picture lets it through";

    // The panel goes first because the button, once added, stays. Blocking is switched off again
    // for the second pass, so the button has to take the press by itself.
    for (bool button : {false, true}) {
        probe->events.clear();
        sprite.m_bBlockPresses = !button;
        if (button) cover.addComponent<UiButton>();
        tap();
        EXPECT_TRUE(probe->events.empty()) << (button ? "button" : "blocking panel");
    }

    probe->events.clear();
    // Pixel 60 is left of the widget's edge at 80 but inside the collider's at 50.
    frame([](Input& in) { in.onPointerDown({60, 100}); }); // beside the widget, on the collider
    frame([](Input& in) { in.onPointerUp({60, 100}); });
    EXPECT_EQ(probe->events, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(Presses, NoMainCameraNoPresses) {
    // With no function to turn the pixel into a ray, the press is dropped and the frame still
    // runs.
    w.service<ScreenRays>().mainCamera = nullptr;
    frame([](Input& in) { in.onPointerDown({100, 100}); });
    EXPECT_TRUE(probe->events.empty());
}

} // namespace
} // namespace yb::test
