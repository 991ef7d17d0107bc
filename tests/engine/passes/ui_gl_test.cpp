// The UI toolkit through the render passes and real OpenGL: a small menu is drawn over the
// scene and its pixels are checked where each widget puts them.
#include "../render/render_fixture.h"
#include "engine/ui.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace yb::test {
namespace {

const Color kBerry{0.75f, 0.1f, 0.15f, 1}, kGold{0.95f, 0.75f, 0.2f, 1}, kPine{0.1f, 0.45f, 0.25f, 1},
    kSnow{0.96f, 0.97f, 1.0f, 1}, kNight{0.12f, 0.16f, 0.3f, 1};

// 1280 x 720 pixels on a 1280 x 720 reference: one pixel per UI unit, UI (0, 0) at the centre.
constexpr int kScreenW = 1280, kScreenH = 720;
glm::ivec2 pixelOf(glm::vec2 ui) { return glm::ivec2(glm::vec2(kScreenW / 2, kScreenH / 2) + ui); }

// The bounding box of the pixels that pass `ink` inside a rectangle of the picture.
struct Ink {
    glm::ivec2 min{INT_MAX}, max{INT_MIN};
    int count = 0;
};
template <class Pred>
Ink inkIn(const Picture& p, glm::ivec2 from, glm::ivec2 to, Pred ink) {
    Ink r;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x)
            if (ink(pixelAt(p, x, y))) {
                r.min = glm::min(r.min, {x, y});
                r.max = glm::max(r.max, {x, y});
                r.count++;
            }
    return r;
}
bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool near(Rgb c, Color want, int tolerance = 8) {
    return std::abs(c.r - int(want.r * 255)) <= tolerance && std::abs(c.g - int(want.g * 255)) <= tolerance &&
           std::abs(c.b - int(want.b * 255)) <= tolerance;
}

class UiMenu : public Render {
protected:
    void SetUp() override {
        Render::SetUp();
        if (IsSkipped() || !renderer) return;
        world.service<Input>().setScreenSize(kScreenW, kScreenH);
        Camera& cam = camera();
        cam.backgroundColor = kNight;
        ui = &world.createObject("UI Root").addComponent<UiRoot>();
    }

    SceneObject& make(const char* name, SceneObject* parent) {
        return world.createObject(name, &(parent ? *parent : ui->object()).transform());
    }
    template <class W>
    W& widget(const char* name, glm::vec2 pos, glm::vec2 size, SceneObject* parent = nullptr, int depth = 0) {
        SceneObject& o = make(name, parent);
        o.transform().setLocalPosition({pos, 0});
        W& w = o.addComponent<W>();
        w.m_v2Size = size;
        w.m_iDepth = depth;
        return w;
    }
    UiLabel& label(const char* text, const char* font, int size, glm::vec2 pos, SceneObject* parent, int depth) {
        auto& l = widget<UiLabel>(text, pos, {10, 10}, parent, depth);
        l.m_strText = text;
        l.m_strFont = font;
        l.m_iFontSize = size;
        l.m_bResizeToText = true;
        return l;
    }
    UiSprite& button(const char* name, glm::vec2 pos, Color color, SceneObject* parent) {
        auto& s = widget<UiSprite>(name, pos, {360, 84}, parent, 2);
        s.setColor(color);
        s.object().addComponent<UiButton>();
        return s;
    }

    UiRoot* ui = nullptr;
};

TEST_F(UiMenu, PanelButtonsLabelsInBothFontsFilledSpriteAndTexture) {
    ASSERT_NE(dynamic_cast<const FontTextMeasure*>(&world.service<TextMeasure>()), nullptr);
    auto& panel = make("Panel", nullptr).addComponent<UiPanel>();
    panel.m_bClip = true;
    panel.m_rectClip = {-250, -210, 500, 420};
    widget<UiSprite>("Card", {0, 0}, {500, 420}, &panel.object()).setColor(kSnow);
    // Wider than the panel: the clip cuts it at the panel's sides.
    widget<UiSprite>("Ribbon", {0, -180}, {800, 24}, &panel.object(), 1).setColor(kBerry);

    UiLabel& title = label("Yulebox", "Lobster", 96, {0, 130}, &panel.object(), 3);
    title.setGradient(kGold, kBerry);
    title.m_eEffect = UiTextEffect::Shadow;
    title.m_v2EffectDistance = {3, 3};
    UiSprite& play = button("Button Play", {0, 10}, kPine, &panel.object());
    UiLabel& playText = label("Play", "Comfortaa", 44, {0, 0}, &play.object(), 3);
    playText.m_eEffect = UiTextEffect::Outline;
    playText.m_v2EffectDistance = {2, 2};
    UiSprite& scores = button("Button Scores", {0, -100}, kBerry, &panel.object());
    label("Best scores", "Comfortaa", 44, {0, 0}, &scores.object(), 3);

    // A countdown clock a quarter gone: radial fills run clockwise from the top.
    UiSprite& clock = widget<UiSprite>("Clock", {470, -150}, {180, 180});
    clock.setColor(kGold);
    clock.m_eType = UiSpriteType::Filled;
    clock.m_eFillDirection = UiFillDirection::Radial;
    clock.setFillAmount(0.25f);
    // Gold over pine, repeated twice upwards by a texture rectangle of height 2.
    UiTexture& bands = widget<UiTexture>("Bands", {-470, -150}, {180, 180});
    bands.setTexture(Res<Picture>(twoBandPicture(kGold, kPine)));
    bands.setUvRect({0, 0, 1, 2});
    UiTexture& logo = widget<UiTexture>("Logo", {-470, 200}, {256, 128});
    logo.setTexture(Res<Picture>(loadArt("logo/yulebox")));

    world.frame(1.0f / 60); // lays out anchors and label sizes
    const auto shot = std::filesystem::current_path() / "ui_test_menu.png";
    ASSERT_TRUE(render::captureScreenshot(world, *renderer, shot.string()));
    const Picture p = draw();
    ASSERT_EQ(p.width, kScreenW);
    auto px = [&](glm::vec2 ui) {
        const glm::ivec2 q = pixelOf(ui);
        return at(p, q.x, q.y);
    };

    // The scene's clear colour outside the UI, the panel's card inside, the ribbon clipped.
    EXPECT_TRUE(near(px({-600, 330}), kNight, 2));
    EXPECT_TRUE(near(px({-230, 190}), kSnow));
    EXPECT_TRUE(near(px({-240, -180}), kBerry));
    EXPECT_TRUE(near(px({-300, -180}), kNight, 2));
    // Buttons at their ends, clear of their labels.
    EXPECT_TRUE(near(px({-170, 10}), kPine));
    EXPECT_TRUE(near(px({170, -100}), kBerry));

    // Each label's ink fills its measured box, centred on its widget: the measure is the font's.
    for (const UiLabel* l : {&playText, &title}) {
        const glm::vec2 size = l->size();
        const glm::vec2 centre = *l->screenCenter();
        const glm::ivec2 from = glm::ivec2(centre - size * 0.5f) - 12, to = glm::ivec2(centre + size * 0.5f) + 12;
        const Ink ink = inkIn(p, from, to, [&](Rgb c) { return l == &title ? c.r > 170 && c.b < 120 : white(c); });
        ASSERT_GT(ink.count, 300) << l->text();
        const float inkWidth = float(ink.max.x - ink.min.x + 1);
        EXPECT_GT(inkWidth, 0.85f * size.x) << l->text();
        EXPECT_LE(inkWidth, size.x + 2) << l->text();
        EXPECT_NEAR((ink.min.x + ink.max.x) / 2.0f, centre.x, 4) << l->text();
        EXPECT_LT(ink.max.y - ink.min.y, size.y) << l->text();
    }
    // The title's gradient: gold at the top of the line, berry at the bottom.
    const glm::vec2 t = *title.screenCenter(), ts = title.size();
    const Ink topInk = inkIn(p, glm::ivec2(t.x - ts.x / 2, t.y + ts.y * 0.15f), glm::ivec2(t.x + ts.x / 2, t.y + ts.y / 2),
                             [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 110; });
    const Ink bottomInk = inkIn(p, glm::ivec2(t.x - ts.x / 2, t.y - ts.y / 2), glm::ivec2(t.x + ts.x / 2, t.y - ts.y * 0.15f),
                                [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; });
    EXPECT_GT(topInk.count, 100);
    EXPECT_GT(bottomInk.count, 100);
    // The outline: dark rim pixels around the white letters on the pine button.
    const Ink rim = inkIn(p, pixelOf({-100, -20}), pixelOf({100, 40}), [](Rgb c) { return c.r + c.g + c.b < 40; });
    EXPECT_GT(rim.count, 150);
    // The shadow: dark pixels below and right of the title's letters, on the white card.
    const Ink shade = inkIn(p, glm::ivec2(t - ts * 0.5f), glm::ivec2(t + ts * 0.5f) + 4, [](Rgb c) { return c.r + c.g + c.b < 60; });
    EXPECT_GT(shade.count, 100);

    // The clock: its top-right quarter is gold; the other three show the background.
    EXPECT_TRUE(near(px({470 + 45, -150 + 45}), kGold));
    EXPECT_TRUE(near(px({470 - 45, -150 + 45}), kNight, 2));
    EXPECT_TRUE(near(px({470 + 45, -150 - 45}), kNight, 2));
    // The bands: pine, gold, pine, gold from the bottom (v = 0 at the picture's bottom, repeating).
    const Color bandsUp[] = {kPine, kGold, kPine, kGold};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(px({-470, -150 - 90 + 22.5f + 45 * i}), bandsUp[i])) << i;
    // The logo's picture shows in its widget: not the clear colour across its middle.
    const Ink art = inkIn(p, pixelOf({-590, 180}), pixelOf({-350, 220}), [](Rgb c) { return !near(c, kNight, 10); });
    EXPECT_GT(art.count, 1000);
}

TEST_F(UiMenu, RotatedLabelsTurnTheirTextAndClipsCutIt) {
    auto& panel = make("Panel", nullptr).addComponent<UiPanel>();
    UiLabel& side = label("Advent", "Comfortaa", 60, {0, 0}, &panel.object(), 0);
    side.transform().setEulerAngles({0, 0, 90}); // counter-clockwise: reads bottom to top
    world.frame(1.0f / 60);
    Picture p = draw();
    const Ink upright = inkIn(p, {0, 0}, {kScreenW, kScreenH}, white);
    ASSERT_GT(upright.count, 300);
    EXPECT_GT(upright.max.y - upright.min.y, upright.max.x - upright.min.x); // standing on end
    EXPECT_NEAR(upright.max.y - upright.min.y + 1, side.size().x, 0.15f * side.size().x);

    panel.m_bClip = true;
    panel.m_rectClip = {-100, 0, 200, 200}; // only the upper half
    p = draw();
    const Ink clipped = inkIn(p, {0, 0}, {kScreenW, kScreenH}, white);
    EXPECT_GE(clipped.min.y, kScreenH / 2);
    EXPECT_NEAR(clipped.max.y, upright.max.y, 1);
}

} // namespace
} // namespace yb::test
