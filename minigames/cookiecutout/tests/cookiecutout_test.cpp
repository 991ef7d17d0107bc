// The cutting rules on a small board built in code: a dough slab facing the camera, one earlier
// cookie at its centre and the preview parked far away. Where the release lands decides the cut,
// the points and the preview's colour, for a drag and for a quick tap alike.
#include "minigames/cookiecutout/cookiecutout.h"
#include "minigames/cookiecutout/register.h"
#include "support/game_scene_test.h"

#include <algorithm>

namespace yb::test {
namespace {

constexpr int kDoughLayer = 8;
constexpr float kRadius = 0.8f; // of the preview's and every cookie's collider

class CookieCutoutTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerCookieCutoutComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        build();
    }

    // A round collider standing out of the dough's face (z = -0.5) towards the camera, clear of
    // the dough itself.
    static CapsuleCollider& addCutterShape(SceneObject& object) {
        auto& shape = object.addComponent<CapsuleCollider>();
        shape.setDirection(2);
        shape.setRadius(kRadius);
        shape.setHeight(2.0f);
        shape.setCenter({0.0f, 0.0f, -1.1f});
        return shape;
    }
    Res<Template> makeCookie() {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Cookie");
        addCutterShape(*tpl->root);
        return Res<Template>(tpl);
    }
    void build() {
        cam = &makeCamera({0.0f, 0.0f, -12.0f});
        auto& dough = world.createObject("Dough");
        dough.setLayer(kDoughLayer);
        dough.addComponent<BoxCollider>().setSize({8.0f, 6.0f, 1.0f});

        auto& preview = world.createObject("Preview");
        preview.transform().setPosition({0.0f, 100.0f, 0.0f});
        auto& body = preview.addComponent<Rigidbody>();
        body.setKinematic(true);
        addCutterShape(preview).setTrigger(true);
        cutter = &preview.addComponent<CutOut>();
        cutter->m_mat = &preview.addComponent<MeshRenderer>();
        cutter->m_mat->material->setColor(CutOut::kClear); // as the scene paints it

        auto& object = world.createObject("Cutting", nullptr, false);
        manager = &object.addComponent<CutOutManager>();
        manager->m_cam = cam;
        manager->m_layerMaskFloor = 1 << kDoughLayer;
        manager->m_cutOutPreview = cutter;
        manager->m_transCutOutPrefab = makeCookie();
        world.bringToLife(object);
        mode = &makeGame<GameModeHighscore>(45.0f, GameKey::CookieCutout);
    }
    void start() { startThroughMenu(*mode); }
    glm::vec2 pixelOf(glm::vec2 onDough) const {
        return glm::vec2(cam->worldToScreenPoint({onDough.x, onDough.y, -0.5f}));
    }
    // One earlier cookie, cut at the dough's centre by a release there.
    void cutAtCentre() {
        tap(pixelOf({0.0f, 0.0f}));
        frames(2);
    }
    // The finger down (or moved while down) at a place on the dough, or lifted, then frames.
    void hold(glm::vec2 at, int then = 3) {
        auto& input = world.service<Input>();
        input.beginFrame();
        if (input.pointerHeld()) input.onPointerMove(pixelOf(at));
        else input.onPointerDown(pixelOf(at));
        world.frame(1.0f / 60.0f);
        frames(then - 1);
    }
    void lift(int then = 3) {
        auto& input = world.service<Input>();
        input.beginFrame();
        input.onPointerUp(input.pointerPosition());
        world.frame(1.0f / 60.0f);
        frames(then - 1);
    }
    void flick(glm::vec2 at) {
        auto& input = world.service<Input>();
        input.beginFrame();
        input.onPointerDown(pixelOf(at));
        input.onPointerUp(pixelOf(at));
        world.frame(1.0f / 60.0f);
    }
    std::size_t cookies() const {
        const auto roots = world.roots();
        return std::count_if(roots.begin(), roots.end(), [](auto& r) { return r->name() == "Cookie(Clone)"; });
    }
    bool parked() const { return cutter->object().transform().position() == manager->m_v3InvisiblePosition; }
    Color shown() const { return cutter->m_mat->material->color(); }

    Camera* cam = nullptr;
    CutOut* cutter = nullptr;
    CutOutManager* manager = nullptr;
    GameModeHighscore* mode = nullptr;
};

// How the finger gets to the place: dragged there from a free corner, tapped there (down, up in
// the next frame), or down and up within one frame, before any physics step has seen the cutter.
enum class Move { Drag, Tap, Flick };

TEST_F(CookieCutoutTest, WhereTheReleaseLandsBesideAnEarlierCookieDecidesTheCutAndItsPoints) {
    struct Case {
        const char* name;
        glm::vec2 at; // on the dough; the earlier cookie is at the origin
        Move move;
        int points; // 0: nothing is cut
    };
    const float apart = 2.0f * kRadius;
    const Case cases[] = {
        {"far from it", {3.0f, 0.0f}, Move::Drag, 5},
        {"rims just apart", {apart + 0.05f, 0.0f}, Move::Drag, 5},
        {"rims just overlap", {apart - 0.05f, 0.0f}, Move::Drag, 2},
        {"diagonally overlapping", {0.9f, 0.9f}, Move::Drag, 2},
        {"right on top of it", {0.0f, 0.0f}, Move::Drag, 2},
        {"tapped right on top of it", {0.0f, 0.0f}, Move::Tap, 2},
        {"tapped clear of it", {-3.0f, 2.0f}, Move::Tap, 5},
        {"flicked a little off it", {0.6f, -0.4f}, Move::Flick, 2},
        {"flicked clear of it", {3.0f, -2.0f}, Move::Flick, 5},
        {"dragged off the dough", {6.0f, 0.0f}, Move::Drag, 0},
        {"tapped off the dough", {0.0f, 4.0f}, Move::Tap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        build();
        start();
        cutAtCentre();
        ASSERT_EQ(5, mode->iScore());
        switch (c.move) {
        case Move::Drag: gesture(line(pixelOf({-3.5f, -2.5f}), pixelOf(c.at), 10)); break;
        case Move::Tap: tap(pixelOf(c.at)); break;
        case Move::Flick: flick(c.at); break;
        }
        frames(2);
        EXPECT_EQ(5 + c.points, mode->iScore());
        EXPECT_EQ(c.points > 0 ? 2u : 1u, cookies());
        EXPECT_TRUE(parked());
        EXPECT_FALSE(manager->bCutPending());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CookieCutoutTest, CutsBeyondTheCookiesClonedAheadCutTheSame) {
    manager->m_iCookiesAhead = 1;
    manager->onCreate();
    start();
    for (const float x : {-3.0f, 0.0f, 3.0f}) {
        tap(pixelOf({x, 0.0f}));
        frames(2);
    }
    EXPECT_EQ(3u, cookies());
    EXPECT_EQ(15, mode->iScore());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CookieCutoutTest, ThePreviewFollowsTheFingerRedOverACookieAndGreenAgainOnceParked) {
    start();
    cutAtCentre();
    hold({-3.0f, 0.0f});
    EXPECT_NEAR(-3.0f, cutter->object().transform().position().x, 1e-3f);
    EXPECT_TRUE(cutter->bClear());
    EXPECT_EQ(CutOut::kClear, shown());
    hold({0.5f, 0.0f});
    EXPECT_FALSE(cutter->bClear());
    EXPECT_EQ(CutOut::kOverlap, shown());
    EXPECT_EQ(1u, cutter->m_liCol.size());
    hold({-3.0f, 0.0f}); // and off it again while still held
    EXPECT_TRUE(cutter->bClear());
    EXPECT_EQ(CutOut::kClear, shown());
    hold({0.2f, 0.0f});
    lift();
    EXPECT_EQ(7, mode->iScore());
    EXPECT_TRUE(parked());
    EXPECT_TRUE(cutter->bClear());
    EXPECT_EQ(CutOut::kClear, shown());
    EXPECT_TRUE(cutter->m_liCol.empty());
}

TEST_F(CookieCutoutTest, NothingIsCutBeforeTheStartWhilePausedOrAfterTheEnd) {
    const glm::vec2 centre = pixelOf({0.0f, 0.0f});
    tap(centre);
    frames(2);
    EXPECT_EQ(0u, cookies());
    EXPECT_TRUE(parked());

    start();
    mode->togglePause();
    tap(centre);
    frames(2);
    EXPECT_EQ(0u, cookies());
    mode->togglePause();
    run(0.5);

    // Held when the time runs out: the preview goes back and the release cuts nothing.
    mode->setFTimeRemaining(0.05f);
    hold({0.0f, 0.0f}, 2);
    EXPECT_FALSE(parked());
    frames(10);
    EXPECT_EQ(GameState::Finished, mode->eGameMode());
    EXPECT_TRUE(parked());
    lift();
    EXPECT_EQ(0u, cookies());
    EXPECT_EQ(0, mode->iScore());
}

TEST_F(CookieCutoutTest, AMissingPreviewOrTemplateIsAnErrorLineNamingTheFieldAndNoCrash) {
    auto& object = world.createObject("Broken", nullptr, false);
    auto& broken = object.addComponent<CutOutManager>();
    broken.m_cam = cam;
    broken.m_layerMaskFloor = 1 << kDoughLayer;
    world.bringToLife(object);
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Broken: CutOutManager.m_cutOutPreview: no CutOut", errors[0]);
    EXPECT_EQ("Broken: CutOutManager.m_transCutOutPrefab: no template", errors[1]);
    manager->m_transCutOutPrefab = {};
    start();
    tap(pixelOf({0.0f, 0.0f}));
    frames(2);
    EXPECT_EQ(0u, cookies());
    EXPECT_EQ(0, mode->iScore());
    EXPECT_TRUE(parked());
}

// The real scene: it loads without an error line, and the same place cut twice gives a clean
// cookie on the dough (not on a cookie) and then one over it, lying on top of it.
TEST_F(CookieCutoutTest, TheSceneCutsOnItsDoughCleanThenOverTheCookie) {
    clearScene();
    auto* scene = loadGameScene<GameModeHighscore>("game_cookiecutout");
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(GameKey::CookieCutout, scene->m_eGameKey);
    startThroughMenu(*scene);
    const CutOutManager& cutting = *world.findObjectOfType<CutOutManager>();
    for (int points : {5, 7}) {
        tapWorld(*cutting.m_cam, {1.0f, 0.0f, 0.5f});
        frames(2);
        EXPECT_EQ(points, scene->iScore());
    }
    std::vector<float> heights;
    for (auto& root : world.roots())
        if (root->name() == "Cookie(Clone)") heights.push_back(root->transform().position().y);
    std::sort(heights.begin(), heights.end());
    ASSERT_EQ(2u, heights.size());
    EXPECT_NEAR(0.0f, heights[0], 1e-3f);
    EXPECT_GT(cutting.m_fLayerLift, 0.0f);
    EXPECT_NEAR(cutting.m_fLayerLift, heights[1], 1e-3f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb::test
