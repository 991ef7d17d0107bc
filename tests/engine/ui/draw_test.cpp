/*
 * Tests the draw list that the UI system builds from panels, widgets and effects: order, batching,
 * alpha, geometry, texture coordinates and clipping. The tests arrange widgets, call draw() and
 * compare the quad batches and text runs with numbers worked out by hand. Positions in the list
 * are screen pixels with y going up, so on a 1280 x 720 screen the UI origin lands at (640, 360).
 * In a quad, v[0] is the bottom left corner and v[2] the top right, unless the quad is turned or
 * cut by a radial fill.
 */
#include "ui_fixture.h"

#include "engine/particles/particle_system.h"

namespace yb::test {
namespace {

class DrawTest : public UiFixture {
protected:
    // The list reflects field changes made since the last call, so most tests read it without
    // running a frame.
    const UiDrawList& draw() { return ui().drawList(); }
    // at() and std::get throw on a missing item or on a text run, so a wrong list fails the test
    // instead of reading bad memory.
    const UiQuadBatch& batch(std::size_t i) { return std::get<UiQuadBatch>(draw().items.at(i)); }
    static Res<Picture> picture(int w, int h) {
        auto p = std::make_shared<Picture>();
        p->width = w;
        p->height = h;
        // Four bytes per pixel, all 255. The tests compare the texture's pointer and use its size,
        // not its contents.
        p->rgba.assign(std::size_t(w * h * 4), 255);
        return Res<Picture>(p);
    }
};

void expectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST_F(DrawTest, PanelAlphaMultipliesWidgetAlphaAndNestedPanelsMultiply) {
    auto& outer = make("Outer").addComponent<UiPanel>();
    auto& direct = widget<UiSprite>("Direct", {0, 0}, {10, 10}, &outer.object());
    auto& inner = make("Inner", &outer.object()).addComponent<UiPanel>();
    auto& nested = widget<UiSprite>("Nested", {20, 0}, {10, 10}, &inner.object());
    direct.setAlpha(0.8f);
    nested.setAlpha(0.8f);
    outer.setAlpha(0.5f);
    inner.setAlpha(0.5f);

    // Direct gets 0.8 * 0.5 = 0.4. Nested goes through both panels: 0.8 * 0.5 * 0.5 = 0.2.
    const auto& quads = batch(0).quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].v[0].color.a, 0.4f, 1e-6);
    EXPECT_NEAR(quads[1].v[0].color.a, 0.2f, 1e-6);

    inner.setAlpha(3); // kept within 0..1
    EXPECT_EQ(inner.alpha(), 1);
    outer.setAlpha(0);
    EXPECT_TRUE(draw().items.empty()); // a fully faded panel draws nothing
}

TEST_F(DrawTest, DepthOrdersWidgetsWithinPanelsAndPanelsAmongThemselves) {
    auto& back = make("Back").addComponent<UiPanel>();
    auto& front = make("Front").addComponent<UiPanel>();
    front.m_iDepth = 1;
    auto& a = widget<UiSprite>("A", {0, 0}, {10, 10}, &front.object());
    auto& b = widget<UiSprite>("B", {100, 0}, {10, 10}, &back.object());
    auto& c = widget<UiSprite>("C", {200, 0}, {10, 10}, &back.object());
    // The highest widget depth of the three, yet B stays below A, because panel depth is compared
    // before widget depth.
    b.m_iDepth = 5;
    (void)a;
    (void)c;
    // Back-to-front: C (back, 0), B (back, 5), A (front panel).
    const auto& quads = batch(0).quads;
    ASSERT_EQ(quads.size(), 3u);
    // v[0] is the left edge, 5 units left of the centre: 200 - 5 = 195 for C, 95 for B and -5 for
    // A. Without textures all three fit one batch, even across panels.
    EXPECT_NEAR(quads[0].v[0].position.x, 640 + 195, 1e-3);
    EXPECT_NEAR(quads[1].v[0].position.x, 640 + 95, 1e-3);
    EXPECT_NEAR(quads[2].v[0].position.x, 640 - 5, 1e-3);
}

TEST_F(DrawTest, QuadsWithOneTextureShareABatchAndTextSplitsThem) {
    Res<Picture> pic = picture(4, 4);
    auto& s1 = widget<UiSprite>("S1", {0, 0}, {10, 10});
    auto& s2 = widget<UiSprite>("S2", {0, 0}, {10, 10});
    auto& label = widget<UiLabel>("L", {0, 0}, {10, 10});
    label.setText("between");
    auto& s3 = widget<UiSprite>("S3", {0, 0}, {10, 10});
    s1.m_picture = s2.m_picture = s3.m_picture = pic;
    // The depths put the label between the sprites. S3 has the same picture as S1 and S2, but
    // joining their batch would draw it under the text, so it needs a batch of its own.
    label.m_iDepth = 1;
    s3.m_iDepth = 2;
    const auto& items = draw().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<UiQuadBatch>(items[0]).quads.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<UiTextRun>(items[1]));
    EXPECT_EQ(std::get<UiQuadBatch>(items[2]).texture.get(), pic.get());
}

TEST_F(DrawTest, LabelRunCarriesTextLookAndScaledBox) {
    auto& label = widget<UiLabel>("Title", {100, 50}, {200, 40});
    label.setText("Tag 7:");
    label.m_strFont = "Lobster";
    label.m_iFontSize = 30;
    label.m_eAlignment = UiAlign::Left;
    label.setGradient({1, 1, 0, 1}, {1, 0, 0, 1});
    label.m_colTint = {1, 1, 1, 0.5f};
    label.m_eEffect = UiTextEffect::Shadow;
    label.m_v2EffectDistance = {2, 2};
    label.transform().setLocalScale({2, 2, 1});
    input().setScreenSize(1920, 1080); // 1.5 pixels per unit

    const auto& run = std::get<UiTextRun>(draw().items.at(0));
    EXPECT_EQ(run.text, "Tag 7:");
    EXPECT_EQ(run.font, "Lobster");
    // Font size 30, widget scale 2 and 1.5 pixels per unit give 90 pixels.
    EXPECT_NEAR(run.pixelSize, 30 * 2 * 1.5f, 1e-3);
    EXPECT_EQ(run.align, UiAlign::Left);
    // The tint multiplies both gradient ends, which here only halves their alpha.
    EXPECT_EQ(run.top, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(run.bottom, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(run.effect, UiTextEffect::Shadow);
    // The distance of 2 units becomes 2 * 2 * 1.5 = 6 pixels. A positive y distance means
    // downwards, hence the minus sign on screen.
    expectNear(run.effectOffset, {6, -6}, "shadow falls right and down");
    // Centre (960 + 150, 540 + 75); the box is 200 x 40 units scaled by 2 and 1.5.
    expectNear(run.box[0], {1110 - 300, 615 - 60}, "bottom left");
    expectNear(run.box[2], {1110 + 300, 615 + 60}, "top right");
    EXPECT_EQ(run.wrapWidth, 0.0f) << "no wrapping unless asked";

    label.m_bWordWrap = true;
    // 200 units * 2 * 1.5 = 600, the same width as the box above.
    EXPECT_NEAR(std::get<UiTextRun>(draw().items.at(0)).wrapWidth, 600.0f, 1e-3) << "the box's width in pixels";
}

TEST_F(DrawTest, LabelResizesToMeasuredText) {
    auto& label = widget<UiLabel>("L", {0, 0}, {1, 1});
    label.m_bResizeToText = true;
    label.m_iFontSize = 20;
    label.setText("ab\nabcd");
    // The 1 x 1 size given at creation is replaced by the measured one. The width follows the
    // longest line, "abcd": 4 * 0.52 * 20 = 41.6.
    glm::vec2 size = label.size();
    EXPECT_NEAR(size.y, 40, 1e-4); // two lines
    EXPECT_NEAR(size.x, 4 * 0.52f * 20, 1e-3);
}

TEST_F(DrawTest, TextureRectangleBecomesTheUvs) {
    auto& tex = widget<UiTexture>("Door", {0, 0}, {100, 100});
    EXPECT_TRUE(draw().items.empty()); // no picture: an empty widget
    tex.setTexture(picture(8, 8));
    // The rectangle is x, y, width and height, so the top right is 1 + 1.054687 by 0.5 + 1.004184.
    // Values past 1 are passed on, not clamped.
    tex.setUvRect({1.0f, 0.5f, 1.054687f, 1.004184f});
    const UiQuad& q = batch(0).quads.at(0);
    expectNear(q.v[0].uv, {1.0f, 0.5f}, "bottom left");
    expectNear(q.v[2].uv, {2.054687f, 1.504184f}, "top right");
}

TEST_F(DrawTest, FillAmountGeometry) {
    struct Case {
        const char* name;
        UiFillDirection direction;
        bool invert;
        float amount;
        std::vector<std::array<glm::vec2, 4>> corners; // local, relative to the sprite centre
    };
    using Q = std::array<glm::vec2, 4>;
    // The sprite is 100 x 100, so its edges lie at -50 and 50. Radial fills start at the top and
    // go clockwise unless inverted. An eighth is 45 degrees and ends in the corner (50, 50), and
    // the last point is doubled to make a quad of the triangle. Three eighths are 135 degrees: a
    // full quarter as one quad plus a triangle down to (50, -50).
    const Case cases[] = {
        {"horizontal quarter", UiFillDirection::Horizontal, false, 0.25f, {Q{{{-50, -50}, {-25, -50}, {-25, 50}, {-50, 50}}}}},
        {"horizontal inverted", UiFillDirection::Horizontal, true, 0.25f, {Q{{{25, -50}, {50, -50}, {50, 50}, {25, 50}}}}},
        {"vertical from the bottom", UiFillDirection::Vertical, false, 0.5f, {Q{{{-50, -50}, {50, -50}, {50, 0}, {-50, 0}}}}},
        {"radial eighth: a triangle to the top-right corner", UiFillDirection::Radial, false, 0.125f,
         {Q{{{0, 0}, {0, 50}, {50, 50}, {50, 50}}}}},
        {"radial three eighths", UiFillDirection::Radial, false, 0.375f,
         {Q{{{0, 0}, {0, 50}, {50, 50}, {50, 0}}}, Q{{{0, 0}, {50, 0}, {50, -50}, {50, -50}}}}},
        {"radial counter-clockwise eighth", UiFillDirection::Radial, true, 0.125f, {Q{{{0, 0}, {0, 50}, {-50, 50}, {-50, 50}}}}},
    };
    Res<Picture> pic = picture(4, 4);
    for (const Case& c : cases) {
        // Each case gets a world of its own, so item 0 holds nothing but this bar.
        World w;
        w.service<Input>().setScreenSize(1280, 720);
        auto& r = w.createObject("UI Root").addComponent<UiRoot>();
        auto& s = w.createObject("Bar", &r.transform()).addComponent<UiSprite>();
        s.m_v2Size = {100, 100};
        s.m_picture = pic;
        s.m_eType = UiSpriteType::Filled;
        s.m_eFillDirection = c.direction;
        s.m_bInvertFill = c.invert;
        s.setFillAmount(c.amount);
        const auto& quads = std::get<UiQuadBatch>(w.service<UiSystem>().drawList().items.at(0)).quads;
        ASSERT_EQ(quads.size(), c.corners.size()) << c.name;
        for (std::size_t q = 0; q < quads.size(); ++q)
            for (int i = 0; i < 4; ++i) {
                glm::vec2 expected = c.corners[q][std::size_t(i)] + glm::vec2(640, 360);
                expectNear(quads[q].v[std::size_t(i)].position, expected, c.name);
                // The picture is cut off, not squeezed: local (-25, -50) gives u = 25 / 100 = 0.25
                // and v = 0.
                expectNear(quads[q].v[std::size_t(i)].uv, (c.corners[q][std::size_t(i)] + 50.0f) / 100.0f, c.name);
            }
    }
}

TEST_F(DrawTest, FillAmountStaysInRangeAndNothingDrawsAtZero) {
    auto& s = widget<UiSprite>("Bar", {0, 0}, {100, 10});
    s.m_eType = UiSpriteType::Filled;
    s.setFillAmount(1.5f);
    EXPECT_EQ(s.fillAmount(), 1);
    s.setFillAmount(-1);
    EXPECT_EQ(s.fillAmount(), 0);
    EXPECT_TRUE(draw().items.empty());
}

TEST_F(DrawTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
    auto& s = widget<UiSprite>("Frame", {0, 0}, {200, 100});
    s.m_picture = picture(64, 32);
    s.m_eType = UiSpriteType::Sliced;
    // Borders count picture pixels and are drawn at that many units: 16 at the sides, 8 at top and
    // bottom. The corner ends at -100 + 16 = -84 and -50 + 8 = -42, and the middle fills the
    // remaining 168 x 84.
    s.m_border = {16, 16, 8, 8};
    const auto& quads = batch(0).quads;
    ASSERT_EQ(quads.size(), 9u);
    const UiQuad& corner = quads[0];
    expectNear(corner.v[0].position, {640 - 100, 360 - 50}, "corner bottom left");
    expectNear(corner.v[2].position, {640 - 84, 360 - 42}, "corner keeps its border size");
    expectNear(corner.v[2].uv, {16.0f / 64, 8.0f / 32}, "corner uv");
    // Index 4 is the centre of the three by three grid. Its uv ends at (64 - 16) / 64 and (32 - 8)
    // / 32.
    const UiQuad& middle = quads[4];
    expectNear(middle.v[0].position, {640 - 84, 360 - 42}, "middle bottom left");
    expectNear(middle.v[2].position, {640 + 84, 360 + 42}, "middle top right");
    expectNear(middle.v[2].uv, {48.0f / 64, 24.0f / 32}, "middle uv");
}

TEST_F(DrawTest, ClippingPanelGivesItsAreaInPixels) {
    auto& panel = make("List").addComponent<UiPanel>();
    panel.m_bClip = true;
    // x, y, width and height, so the area reaches from (-100, -50) to (100, 50). At 2 pixels per
    // unit around the centre (1280, 720) that is 200 and 100 pixels each way.
    panel.m_rectClip = {-100, -50, 200, 100};
    widget<UiSprite>("Item", {0, 0}, {10, 10}, &panel.object());
    input().setScreenSize(2560, 1440); // 2 pixels per unit
    const UiClip& clip = batch(0).clip;
    EXPECT_TRUE(clip.enabled);
    expectNear(clip.min, {1280 - 200, 720 - 100}, "min");
    expectNear(clip.max, {1280 + 200, 720 + 100}, "max");
}

// A scene with no camera (a menu of widgets) must still show the effects in its UI tree.
TEST_F(DrawTest, ParticlesUnderTheRootDrawInUiSpaceOverTheirPanelAndUnderHigherPanels) {
    auto& back = make("Back").addComponent<UiPanel>();
    auto& front = make("Front").addComponent<UiPanel>();
    front.m_iDepth = 1;
    widget<UiSprite>("Over", {0, 0}, {10, 10}, &front.object());
    // Even depth 7 stays under the particles, since an effect is drawn after the widgets of its
    // own panel.
    widget<UiSprite>("Door", {0, 0}, {10, 10}, &back.object()).m_iDepth = 7;
    SceneObject& fx = make("Sparkle", &back.object());
    fx.transform().setLocalPosition({100, 50, 0});
    auto& effect = fx.addComponent<ParticleSystem>();
    // With no rate and no automatic start, emit(2) is the sole source of particles. The point
    // shape, zero speed and equal ends of each range make their place, size and turn predictable.
    effect.rateOverTime = 0;
    effect.playOnAwake = false;
    effect.shape.type = EmitterShape::Point;
    effect.startSpeed = {0, 0};
    effect.startSize = {10, 10};
    effect.startRotation = {90, 90};
    effect.startColor = {Color{1, 1, 1, 0.8f}, Color{1, 1, 1, 0.8f}};
    back.setAlpha(0.5f);
    frame();
    EXPECT_EQ(draw().items.size(), 1u) << "an effect with no live particles draws nothing";
    effect.emit(2);
    frame();

    const auto& items = draw().items;
    ASSERT_EQ(items.size(), 3u); // the door, the particles, the front panel
    const UiQuadBatch& particles = std::get<UiQuadBatch>(items[1]);
    // No picture was set on the effect, so it uses the soft dot. That texture differs from the
    // plain sprites' and splits their batch in two.
    EXPECT_EQ(particles.texture.get(), softDot().get());
    ASSERT_EQ(particles.quads.size(), 2u);
    const UiQuad& q = particles.quads[0];
    // Turned a quarter: the bottom-left corner lies at the bottom right of the 10 px square.
    expectNear(q.v[0].position, {640 + 105, 360 + 45}, "corner");
    expectNear((q.v[0].position + q.v[2].position) * 0.5f, {640 + 100, 360 + 50}, "centre");
    // Start alpha 0.8 times the panel's 0.5.
    EXPECT_NEAR(q.v[0].color.a, 0.4f, 1e-6); // panel alpha applies
    EXPECT_NEAR(std::get<UiQuadBatch>(items[2]).quads[0].v[0].position.x, 640 - 5, 1e-3);
    // (740, 410) is the centre of the effect in pixels, 640 + 100 by 360 + 50.
    EXPECT_EQ(ui().hitTest({740, 410}), nullptr); // particles take no presses

    fx.setActive(false);
    EXPECT_EQ(draw().items.size(), 1u); // the two plain sprites share a batch again
}

} // namespace
} // namespace yb::test
