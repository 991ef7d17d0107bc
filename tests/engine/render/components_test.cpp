/*
 * Checks the drawable components and the light through their fields and computed values, without a
 * window or a renderer. The tests set fields on a component and read back what it derives from
 * them: a cloned material, the mesh to draw, a sprite's size, a text layout or the light setup.
 * Those that need an owning object or cloning create a World, while Material and SpriteRenderer
 * are used on their own.
 */
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/renderers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yb {
namespace {

TEST(MeshRenderer, ClonesGetTheirOwnMaterialWithEveryValue) {
    World world;
    SceneObject& o = world.createObject("Ghost");
    auto& r = o.addComponent<MeshRenderer>();
    r.shape = "Sphere";
    r.material->setColor(Color{1, 0, 0, 1});
    r.material->setColor("_GhostColor", Color{0.2f, 0.4f, 0.6f, 0.5f});
    r.material->shading = Shading::Unlit;
    r.material->transparent = true;
    r.material->texture = std::make_shared<Picture>();

    auto& copy = world.instantiate(r);
    // Compares pointers: a shared material would let a colour change on one clone recolour the
    // original, which the last two lines of this test check.
    ASSERT_NE(copy.material, r.material);
    EXPECT_EQ(copy.shape, "Sphere");
    EXPECT_EQ(copy.material->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy.material->color("_GhostColor"), (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(copy.material->shading, Shading::Unlit);
    EXPECT_TRUE(copy.material->transparent);
    // The picture itself is shared between the clones, not copied.
    EXPECT_EQ(copy.material->texture, r.material->texture);
    copy.material->setColor(Color{0, 1, 0, 1});
    EXPECT_EQ(r.material->color(), (Color{1, 0, 0, 1}));
}

TEST(MeshRenderer, UnknownShapeIsReportedOnceAndDrawsNothing) {
    World world;
    auto& r = world.createObject("Thing").addComponent<MeshRenderer>();
    r.shape = "Teapot";
    std::vector<std::string> errors;
    // The sink writes into the local list, and the previous sink is kept so that it can be put
    // back.
    LogSink old = setLogSink([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    EXPECT_EQ(r.drawnMesh(), nullptr);
    // The second call must stay silent: drawnMesh() may be asked again and again, and would
    // otherwise repeat the error.
    EXPECT_EQ(r.drawnMesh(), nullptr);
    // Restored before the ASSERT, which can leave the test early while the sink still refers to
    // the local list.
    setLogSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Thing"), std::string::npos);
    EXPECT_NE(errors[0].find("Teapot"), std::string::npos);
    // A mesh set directly is drawn even though the shape name is still unknown.
    r.mesh = Res<Mesh>(std::make_shared<Mesh>(shapes::cube()));
    EXPECT_NE(r.drawnMesh(), nullptr);
}

TEST(Material, NamedColoursDefaultWhiteForTheMainOneAndBlackOtherwise) {
    Material m;
    EXPECT_EQ(m.color(), Color{});
    // Asking for a colour that was never set gives opaque black and does not add it, as hasColor
    // shows.
    EXPECT_EQ(m.color("_Unknown"), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(m.hasColor("_Unknown"));
}

TEST(SpriteRenderer, SizeFollowsPixelsPerUnit) {
    SpriteRenderer s;
    // Without a sprite the size is zero.
    EXPECT_EQ(s.size(), glm::vec2(0.0f));
    auto pic = std::make_shared<Picture>();
    pic->width = 200;
    pic->height = 100;
    s.sprite = Res<Picture>(pic);
    // Width and height in pixels divided by pixelsPerUnit, which is 100 by default: 200 / 100 by
    // 100 / 100. At 50 the same picture is twice as large.
    EXPECT_EQ(s.size(), glm::vec2(2, 1));
    s.pixelsPerUnit = 50;
    EXPECT_EQ(s.size(), glm::vec2(4, 2));
}

TEST(TextMesh, LayoutFollowsTheFields) {
    World world;
    auto& t = world.createObject("Title").addComponent<TextMesh>();
    t.text = "Advent";
    const float oneLine = t.layout().height;
    EXPECT_EQ(t.layout().lines, 1);
    // One quad for each of the six letters.
    EXPECT_EQ(t.layout().quads.size(), 6u);
    t.text = "Advent\nKalender";
    EXPECT_EQ(t.layout().lines, 2);
    t.size = 2;
    EXPECT_GT(t.layout().height, 2 * oneLine);
    // Centred both ways by default.
    EXPECT_NEAR(t.layout().quads.front().max.y, t.layout().height / 2, t.layout().height * 0.2f);
}

TEST(Light, TheFirstActiveLightShinesAlongItsForwardAxis) {
    World world;
    // With no light in the world there is still a usable setup with a direction of unit length.
    EXPECT_NEAR(glm::length(currentLight(world).towardsLight), 1.0f, 1e-5f);
    SceneObject& o = world.createObject("Sun");
    o.transform().setEulerAngles({90, 0, 0}); // pointing straight down
    auto& l = o.addComponent<Light>();
    l.intensity = 2;
    LightSetup s = currentLight(world);
    // The setup holds the direction to the light, the opposite of the object's forward axis, so a
    // light pointing down gives +y.
    EXPECT_NEAR(s.towardsLight.y, 1.0f, 1e-5f);
    // Intensity is already multiplied into the colour.
    EXPECT_NEAR(s.color.x, 2 * l.color.r, 1e-5f);
    o.setActive(false);
    // Switching off the only light brings the default setup back.
    EXPECT_NEAR(currentLight(world).color.x, 1.0f, 1e-5f);
}

} // namespace
} // namespace yb
