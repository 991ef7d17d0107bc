/*
 * Tests how the UI root maps its 1280 x 720 reference to real screens, and how layouts, backdrops
 * and anchors follow a change of screen size. Each test sets a size, lets the change take effect
 * through frame() or drawList() where placement depends on it, and compares positions in units or
 * pixels. The root's own transform must not affect the result.
 */
#include "ui_fixture.h"

namespace yb::test {
namespace {

using RootTest = UiFixture;

TEST_F(RootTest, ScalesTheReferenceToLandscapeAndPortraitScreens) {
    struct Case {
        const char* name;
        UiScaling scaling;
        int width, height;
        float pixelsPerUnit;
        glm::vec2 visible;
    };
    // FitInside takes the smaller of width / 1280 and height / 720: for 2400 x 1080 that is
    // min(1.875, 1.5) = 1.5. ConstantHeight looks at the height alone. The visible size is the
    // screen divided by that scale, so 2400 / 1.5 = 1600 units.
    const Case cases[] = {
        {"landscape, same shape", UiScaling::FitInside, 1920, 1080, 1.5f, {1280, 720}},
        {"landscape, wider", UiScaling::FitInside, 2400, 1080, 1.5f, {1600, 720}},
        {"portrait keeps the reference width", UiScaling::FitInside, 1080, 1920, 1080.0f / 1280, {1280, 1920 * 1280.0f / 1080}},
        {"portrait, constant height", UiScaling::ConstantHeight, 1080, 1920, 1920.0f / 720, {1080 * 720.0f / 1920, 720}},
        {"landscape, constant height", UiScaling::ConstantHeight, 2400, 1080, 1.5f, {1600, 720}},
    };
    for (const Case& c : cases) {
        root->m_eScaling = c.scaling;
        input().setScreenSize(c.width, c.height);
        EXPECT_NEAR(root->pixelsPerUnit(), c.pixelsPerUnit, 1e-5) << c.name;
        EXPECT_NEAR(root->visibleSize().x, c.visible.x, 1e-2) << c.name;
        EXPECT_NEAR(root->visibleSize().y, c.visible.y, 1e-2) << c.name;
        // The UI origin is the screen centre; a point maps to pixels and back.
        glm::vec2 px = root->uiToScreen({100, -50, 0});
        EXPECT_NEAR(px.x, c.width / 2.0f + 100 * c.pixelsPerUnit, 1e-3) << c.name;
        EXPECT_NEAR(px.y, c.height / 2.0f - 50 * c.pixelsPerUnit, 1e-3) << c.name;
        glm::vec3 back = root->screenToUi(px);
        EXPECT_NEAR(back.x, 100, 1e-3) << c.name;
        EXPECT_NEAR(back.y, -50, 1e-3) << c.name;
    }
}

TEST_F(RootTest, ALandscapeLayoutMovesItsWidgetOnWideScreensAndBackOnTallOnes) {
    input().setScreenSize(720, 1280);
    SceneObject& card = make("Card");
    card.transform().setLocalPosition({0, 150, 0});
    // Added while the screen is portrait, so the position set just above is the one it has to
    // return to later.
    auto& layout = card.addComponent<UiLandscapeLayout>();
    layout.m_v3LandscapePosition = {300, -20, 0};
    layout.m_fLandscapeScale = 1.25f;
    EXPECT_EQ(card.transform().localPosition(), glm::vec3(0, 150, 0)) << "portrait: where the scene put it";

    input().setScreenSize(1280, 720);
    // The layout reacts to the new screen shape during a frame, not when the size is set.
    frame();
    EXPECT_EQ(card.transform().localPosition(), glm::vec3(300, -20, 0));
    EXPECT_EQ(card.transform().localScale(), glm::vec3(1.25f));
    frame(); // the scale is applied once, not again every frame
    EXPECT_EQ(card.transform().localScale(), glm::vec3(1.25f));

    input().setScreenSize(720, 1280);
    frame();
    EXPECT_EQ(card.transform().localPosition(), glm::vec3(0, 150, 0));
    EXPECT_EQ(card.transform().localScale(), glm::vec3(1));
}

TEST_F(RootTest, ABackdropCoversEveryScreenShapeKeepingItsShapeOrInWidthOnly) {
    auto& sky = widget<UiSprite>("Sky", {0, 0}, {2000, 1500});
    // Screen scales both sides by one factor until the view is covered. At 4000 x 400 the view is
    // 7200 x 720 units, the factor is 7200 / 2000 = 3.6, and the height becomes 1500 * 3.6 = 5400.
    sky.m_eCover = UiCover::Screen;
    auto& ground = widget<UiSprite>("Ground", {0, -300}, {2000, 300});
    // Width stretches the width alone, so the height stays at 300 in all cases.
    ground.m_eCover = UiCover::Width;
    struct Case {
        int width, height;
        glm::vec2 sky, ground;
    } cases[] = {
        {1280, 720, {2000, 1500}, {2000, 300}}, // already covers: unchanged
        {4000, 400, {7200, 5400}, {7200, 300}}, // very wide: the 720 units of height seen 7200 units wide
        {1280, 720, {2000, 1500}, {2000, 300}}, // and back: never smaller than the scene made it
    };
    for (const Case& c : cases) {
        input().setScreenSize(c.width, c.height);
        frame();
        for (auto [sprite, size] : {std::pair{&sky, c.sky}, std::pair{&ground, c.ground}}) {
            EXPECT_NEAR(sprite->size().x, size.x, 0.5f) << sprite->object().name() << " " << c.width << "x" << c.height;
            EXPECT_NEAR(sprite->size().y, size.y, 0.5f) << sprite->object().name() << " " << c.width << "x" << c.height;
        }
    }
}

TEST_F(RootTest, TheRootsOwnWorldPlacementDoesNotMoveTheUi) {
    root->transform().setPosition({500, -20, 3});
    // Mapping to the screen has to undo this shift and scale, so that a widget at the root's
    // origin still lands on the screen centre.
    root->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto& s = widget<UiSprite>("Dot", {0, 0}, {2, 2});
    glm::vec2 px = root->worldToScreen(s.transform().position());
    EXPECT_NEAR(px.x, 640, 1e-2);
    EXPECT_NEAR(px.y, 360, 1e-2);
    const auto& quad = std::get<UiQuadBatch>(ui().drawList().items.at(0)).quads.at(0);
    // The 2 unit wide dot starts one unit left of the centre at 640, at one pixel per unit.
    EXPECT_NEAR(quad.v[0].position.x, 639, 1e-2);
}

TEST_F(RootTest, AnchoredWidgetsFollowTheScreenEdgesInEitherOrientation) {
    auto& time = widget<UiLabel>("Time", {0, 0}, {200, 60});
    time.m_eAnchor = UiAnchor::TopRight;
    // The pivot is the widget's own point that sits on the anchor. With the top right corner as
    // pivot, the offset of -10 keeps the whole label inside the screen.
    time.m_v2Pivot = {1, 1};
    time.m_v3AnchorOffset = {-10, -10, 0};
    auto& bar = widget<UiSprite>("Bar", {0, 0}, {100, 20}, &time.object());
    bar.m_eAnchor = UiAnchor::Bottom; // on the label's rectangle
    // Top centre as pivot, so the bar hangs below the label's bottom edge.
    bar.m_v2Pivot = {0.5f, 1};

    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        input().setScreenSize(w, h);
        // Called for its layout pass alone. No frame runs in this test, so without it the
        // positions read below would still belong to the former screen size.
        ui().drawList(); // lays out
        glm::vec2 half = root->visibleSize() * 0.5f;
        glm::vec3 p = time.transform().localPosition();
        // On 1280 x 720 the half size is 640 x 360, which puts the pivot at (630, 350).
        EXPECT_NEAR(p.x, half.x - 10, 1e-3) << w << "x" << h;
        EXPECT_NEAR(p.y, half.y - 10, 1e-3) << w << "x" << h;
        // The label's bottom centre is 100 left of and 60 below its top-right pivot.
        EXPECT_EQ(bar.transform().localPosition(), glm::vec3(-100, -60, 0));
        // (1, 1) is the rectangle's top right corner, which coincides with the pivot, so it lies
        // 10 units, turned into pixels, from both screen edges.
        glm::vec2 corner = root->worldToScreen(time.worldPoint({1, 1}));
        EXPECT_NEAR(corner.x, float(w) - 10 * root->pixelsPerUnit(), 1e-2);
        EXPECT_NEAR(corner.y, float(h) - 10 * root->pixelsPerUnit(), 1e-2);
    }
}

} // namespace
} // namespace yb::test
