// The renderer through real OpenGL (Mesa under Xvfb): a small scene is drawn offscreen and its
// pixels are checked where the scene puts things.
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "render_fixture.h"

#include <algorithm>
#include <filesystem>

namespace yb::test {
namespace {

const Color kBerry{0.75f, 0.1f, 0.15f, 1}, kGold{0.95f, 0.75f, 0.2f, 1}, kPine{0.1f, 0.45f, 0.25f, 1};

// A running particle effect on the render passes: gold dots left at the emitter each frame fall
// under gravity, so after half a second they draw a column below it.
ParticleSystem& fallingSparks(World& world, glm::vec3 at) {
    SceneObject& o = world.createObject("Sparks");
    o.transform().setPosition(at);
    auto& p = o.addComponent<ParticleSystem>();
    p.shape.type = EmitterShape::Point;
    p.startSpeed = {0, 0};
    p.startLifetime = {5, 5};
    p.startSize = {0.5f, 0.5f};
    p.rateOverTime = 60;
    p.gravityModifier = 1;
    p.startColor = {kGold, kGold};
    return p;
}

TEST_F(Render, TestSceneLitCubeTexturedQuadTextAndBillboards) {
    camera();
    SceneObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>();
    MeshRenderer& cube = mesh("Cube", {-3.5f, 0, 0}, kBerry, 2.5f);
    cube.transform().setEulerAngles({25, 40, 0});
    MeshRenderer& quad = mesh("Quad", {3.5f, 0, 0}, Color{}, 3.5f);
    quad.material->texture = twoBandPicture(kGold, kPine);
    quad.material->shading = Shading::Unlit;
    SceneObject& title = world.createObject("Title");
    title.transform().setPosition({0, 3.6f, 0});
    auto& text = title.addComponent<TextMesh>();
    text.text = "Yulebox";
    text.font = FontFace::Festive;
    text.size = 2.0f;
    const Billboard flakes[] = {{{0, -3.5f, 0}, {1.2f, 1.2f}, 0, Color{}, {0, 0, 1, 1}},
                                {{-1.5f, -3.5f, 0}, {0.6f, 0.6f}, 45, Color{}, {0, 0, 1, 1}}};
    renderer->addCollector([&](Renderer& r, World&) { r.drawBillboards(nullptr, flakes); });
    const ParticleSystem& sparks = fallingSparks(world, {0, 1.5f, 0});
    for (int i = 0; i < 30; ++i) world.frame(1.0f / 60);
    ASSERT_TRUE(sparks.isPlaying());

    const auto shot = std::filesystem::current_path() / "render_test_scene.png";
    ASSERT_TRUE(render::captureScreenshot(world, *renderer, shot.string()));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + w * h * 4);
    stbi_image_free(data);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);

    const Rgb bg = at(p, 5, 5);
    EXPECT_NEAR(bg.b, 0.22 * 255, 2); // the camera's night-blue clear colour
    const Rgb c = at(p, cube.transform().position());
    EXPECT_GT(c.r, 2 * c.g);
    EXPECT_GT(c.r, 2 * c.b);
    EXPECT_GT(c.r, 60);
    const Rgb top = at(p, {3.5f, 0.8f, 0}), bottom = at(p, {3.5f, -0.8f, 0});
    EXPECT_NEAR(top.r, kGold.r * 255, 6); // unlit: the picture's own colours, upright
    EXPECT_NEAR(top.g, kGold.g * 255, 6);
    EXPECT_NEAR(bottom.g, kPine.g * 255, 6);
    EXPECT_NEAR(bottom.r, kPine.r * 255, 6);
    const Rgb flake = at(p, {0, -3.5f, 0});
    EXPECT_GT(flake.r + flake.g + flake.b, 740);

    // The title's band holds white ink; the same band beside it is clear.
    const glm::vec3 left = Camera::mainCamera(world)->worldToScreenPoint({-3, 3.6f, 0});
    const glm::vec3 right = Camera::mainCamera(world)->worldToScreenPoint({3, 3.6f, 0});
    int ink = 0;
    for (int x = int(left.x); x < int(right.x); ++x)
        for (int y = int(left.y) - 15; y < int(left.y) + 15; ++y) ink += at(p, x, y).g > 200;
    EXPECT_GT(ink, 200);
    EXPECT_LT(at(p, 5, int(left.y)).g, 100);

    // The sparks: gold at the emitter and down the column they fell, nothing beside it.
    for (float y : {1.5f, 0.8f, 0.2f}) {
        const Rgb spark = at(p, {0, y, 0});
        EXPECT_NEAR(spark.r, kGold.r * 255, 8) << y;
        EXPECT_NEAR(spark.g, kGold.g * 255, 8) << y;
        EXPECT_NEAR(spark.b, kGold.b * 255, 8) << y;
    }
    EXPECT_NEAR(at(p, {0, 2.2f, 0}).b, bg.b, 2); // above the emitter
    EXPECT_NEAR(at(p, {0.8f, 0.8f, 0}).b, bg.b, 2); // beside the column

    // One draw per opaque mesh kind, one for the text, one for both billboards, one for the
    // sparks (their own soft-dot texture).
    EXPECT_EQ(renderer->stats().drawCalls, 5);
}

TEST_F(Render, LightComesFromItsDirectionAndSoftensTheDarkSide) {
    camera();
    SceneObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({90, 0, 0}); // shining straight down
    auto& light = sun.addComponent<Light>();
    mesh("Sphere", {0, 0, 0}, Color{}, 6);
    Picture p = draw();
    const Rgb lit = at(p, {0, 2.5f, -2}), dark = at(p, {0, -2.5f, -2});
    EXPECT_GT(lit.g, dark.g + 60);
    EXPECT_GT(dark.g, 20); // ambient plus the wrapped light: never black
    light.softness = 0;
    light.ambient = Color{0, 0, 0, 1};
    p = draw();
    EXPECT_LT(at(p, {0, -2.5f, -2}).g, 5);
}

TEST_F(Render, OpaqueMeshesBatchByMeshTextureAndShading) {
    camera({0, 0, -30});
    for (int i = 0; i < 100; ++i) mesh("Cube", {i % 10 - 5.0f, i / 10 - 5.0f, 0}, Color{i / 100.0f, 0.5f, 0.5f, 1}, 0.5f);
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().meshes, 100);
    mesh("Sphere", {8, 0, 0}, kGold);
    auto& textured = mesh("Cube", {9, 0, 0}, kGold);
    textured.material->texture = twoBandPicture(kGold, kPine);
    auto& unlit = mesh("Cube", {10, 0, 0}, kGold);
    unlit.material->shading = Shading::Unlit;
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_EQ(renderer->stats().meshes, 103);
}

// A tablecloth or a belt tiles its picture by the material's texture scale.
TEST_F(Render, AMeshRepeatsItsTextureByTheTextureScale) {
    camera();
    MeshRenderer& quad = mesh("Quad", {0, 0, 0}, Color{}, 4);
    quad.material->texture = twoBandPicture(kGold, kPine);
    quad.material->shading = Shading::Unlit;
    quad.material->textureRect = {0, 0, 1, 2}; // twice from top to bottom
    const Picture p = draw();
    for (float y : {1.5f, -0.5f}) {
        EXPECT_NEAR(at(p, {0, y, 0}).r, kGold.r * 255, 6) << y;
        EXPECT_NEAR(at(p, {0, y - 1, 0}).g, kPine.g * 255, 6) << y - 1;
    }
}

TEST_F(Render, LayersViewportsAndCameraOrder) {
    Camera& main = camera();
    main.cullingMask = ~(1 << 3);
    MeshRenderer& hidden = mesh("Cube", {0, 0, 0}, kBerry, 3);
    hidden.object().setLayer(3);
    Picture p = draw();
    EXPECT_EQ(at(p, kW / 2, kH / 2).r, at(p, 2, 2).r); // not drawn

    // A second camera drawn later over the right half, clearing to gold, sees layer 3.
    SceneObject& o = world.createObject("Inset");
    o.transform().setPosition({0, 0, -10});
    auto& inset = o.addComponent<Camera>();
    inset.depth = 1;
    inset.backgroundColor = kGold;
    inset.viewportPosition = {0.5f, 0};
    inset.viewportSize = {0.5f, 1};
    p = draw();
    EXPECT_NEAR(at(p, kW - 5, 5).r, kGold.r * 255, 2);
    EXPECT_NEAR(at(p, 5, 5).b, 0.22 * 255, 2);
    const Rgb centre = at(p, kW * 3 / 4, kH / 2); // the cube in the middle of the inset
    EXPECT_GT(centre.r, 2 * centre.g);
    EXPECT_EQ(renderer->stats().cameras, 2);
}

TEST_F(Render, TransparentThingsBlendFarToNear) {
    camera();
    auto& far = mesh("Quad", {0, 0, 2}, Color{0, 0, 1, 0.5f}, 4);
    auto& near = mesh("Quad", {0, 0, 0}, Color{1, 0, 0, 0.5f}, 4);
    for (auto* r : {&far, &near}) {
        r->material->transparent = true;
        r->material->shading = Shading::Unlit;
    }
    Picture p = draw();
    const Rgb c = at(p, kW / 2, kH / 2);
    EXPECT_GT(c.r, c.b + 40); // the near red one lies over the blue
    EXPECT_GT(c.b, 40);       // and the blue one shows through
}

TEST_F(Render, SpritesShowTheirPictureUprightAndFlipped) {
    camera();
    SceneObject& o = world.createObject("Door");
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = Res<Picture>(twoBandPicture(kGold, kPine));
    s.pixelsPerUnit = 1; // 4 x 4 units
    Picture p = draw();
    EXPECT_NEAR(at(p, {0, 1, 0}).r, kGold.r * 255, 6);
    EXPECT_NEAR(at(p, {0, -1, 0}).g, kPine.g * 255, 6);
    s.flipY = true;
    p = draw();
    EXPECT_NEAR(at(p, {0, 1, 0}).g, kPine.g * 255, 6);
}

TEST_F(Render, BillboardsFaceTheCameraBlendAndLastOneFrame) {
    Camera& cam = camera();
    cam.transform().setEulerAngles({0, 90, 0}); // looking along +x: billboards must still face it
    cam.transform().setPosition({-10, 0, 0});
    const Billboard glow[] = {{{0, 0, 0}, {3, 3}, 0, Color{0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}}};
    int id = renderer->addCollector([&](Renderer& r, World&) { r.drawBillboards(nullptr, glow, BlendMode::Additive); });
    Picture p = draw();
    const Rgb lit = at(p, kW / 2, kH / 2), bg = at(p, 2, 2);
    EXPECT_NEAR(lit.r, bg.r + 127, 3); // added onto the clear colour
    EXPECT_NEAR(lit.b, std::min(255, bg.b + 127), 3);
    renderer->removeCollector(id);
    p = draw();
    EXPECT_EQ(at(p, kW / 2, kH / 2).r, bg.r); // queued billboards do not outlive their frame
    renderer->drawBillboards(nullptr, glow, BlendMode::Additive, 4);
    cam.cullingMask = ~(1 << 4);
    p = draw();
    EXPECT_EQ(at(p, kW / 2, kH / 2).r, bg.r); // a layer the camera does not see
}

// The build's rasterised art through the whole path: PNG, picture, texture, sprite, screen.
TEST_F(Render, FirstScreenFromTheRasterisedArt) {
    auto load = loadArt;
    world.service<Input>().setScreenSize(720, 1280);
    Camera& cam = camera();
    cam.orthographic = true;
    cam.orthographicSize = 6.4f; // 100 picture pixels per unit; the backdrop spans most of the height
    auto sprite = [&](const char* path, glm::vec3 pos, int order, float scale = 1) -> SpriteRenderer& {
        SceneObject& o = world.createObject(path);
        o.transform().setPosition(pos);
        o.transform().setLocalScale(glm::vec3(scale));
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = Res<Picture>(load(path));
        s.sortingOrder = order;
        return s;
    };
    sprite("calendar/background", {0, 0, 5}, 0);
    sprite("logo/yulebox", {0, 4.2f, 0}, 2, 0.65f);
    const auto frame = load("calendar/door_frame");
    for (int i = 0; i < 6; ++i) {
        SpriteRenderer& door = sprite("calendar/door_frame", {(i % 3 - 1) * 2.2f, 0.6f - (i / 3) * 2.4f, 0}, 1, 0.75f);
        door.sprite = Res<Picture>(frame);
        SceneObject& label = world.createObject("Number");
        label.transform().setPosition(door.transform().position() + glm::vec3(0, -0.1f, -0.1f));
        auto& t = label.addComponent<TextMesh>();
        t.text = std::to_string(i + 1);
        t.font = FontFace::Festive;
        t.size = 1.0f;
        t.color = Color{0.75f, 0.1f, 0.15f, 1};
        t.sortingOrder = 3;
    }
    const auto shot = std::filesystem::current_path() / "render_test_first_screen.png";
    ASSERT_TRUE(render::captureScreenshot(world, *renderer, shot.string()));
    Picture p = draw();
    const Rgb sky = at(p, 20, 1100), snow = at(p, 360, 200);
    EXPECT_LT(sky.r, 60);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(snow.r, 220);
    const Rgb frameGold = at(p, {-2.2f - 0.8f, 0.6f, 0});
    EXPECT_GT(frameGold.r, frameGold.b + 80);
}

} // namespace
} // namespace yb::test
