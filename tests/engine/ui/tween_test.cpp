/*
 * Drives tweens with fixed time steps and compares the time factor, the sampled factor and the
 * value moved with numbers worked out by hand. Some tests call advance() themselves in steps of
 * 0.01 s, so that the exact step is known. Others run world frames of 1/60 s, which also bring in
 * the enabled flag and the time scale. The typed tweens skip time altogether and set the factor
 * directly.
 */
#include "ui_fixture.h"

#include <cmath>

namespace yb::test {
namespace {

class TweenTest : public UiFixture {
protected:
    // The end point makes x equal to 100 times the sampled factor, which the tests below rely on.
    // The tween is handed over disabled, so world frames leave it alone until a play call enables
    // it.
    TweenPosition& positionTween(float duration) {
        SceneObject& o = make("Mover");
        auto& t = o.addComponent<TweenPosition>();
        t.from = {0, 0, 0};
        t.to = {100, 50, 0};
        t.m_fDuration = duration;
        t.setEnabled(false);
        return t;
    }
    // The quotient of two floats need not be whole, so it is rounded to the nearest count: 1.25 s
    // becomes 125 steps. A bare int cast would lose a step whenever the quotient fell just under.
    static void advanceTo(Tween& t, float seconds) {
        for (int i = 0; i < int(std::lround(seconds / 0.01f)); ++i) t.advance(0.01f);
    }
};

TEST_F(TweenTest, ReversedHalfwayReturnsAlongItsPath) {
    TweenPosition& t = positionTween(1);
    t.m_acCurve = Curve::easeInOut();
    t.resetToBeginning();
    t.playForward();
    // Entry i is the position after i + 1 steps, that is at 0.01 * (i + 1) s.
    std::vector<glm::vec3> outward;
    for (int i = 0; i < 50; ++i) {
        t.advance(0.01f);
        outward.push_back(t.transform().localPosition());
    }
    EXPECT_NEAR(outward.back().x, 50, 1e-3); // half the time of a symmetric curve: half way

    t.playReverse();
    EXPECT_TRUE(t.enabled());
    // The way out ended at 0.50 s, entry 49. The first step back lands on 0.49 s, entry 48, and
    // the last one here on 0.01 s, entry 0. One more step is then needed to reach the start.
    for (int i = 48; i >= 0; --i) {
        t.advance(0.01f);
        glm::vec3 p = t.transform().localPosition();
        EXPECT_NEAR(p.x, outward[std::size_t(i)].x, 1e-3) << "step " << i;
        EXPECT_NEAR(p.y, outward[std::size_t(i)].y, 1e-3) << "step " << i;
    }
    t.advance(0.01f);
    EXPECT_NEAR(t.transform().localPosition().x, 0, 1e-4);
    EXPECT_FALSE(t.enabled()); // a Once tween stops at the end it ran to
}

TEST_F(TweenTest, FactorAtTimeFollowsTheCurve) {
    struct Case {
        const char* name;
        Curve curve;
        float duration, delay, at, factor;
    };
    // Ease-in-out is 3t² - 2t³, so a quarter of the time gives 0.1875 - 0.03125 = 0.15625. A delay
    // is taken off before dividing by the duration: (0.75 - 0.5) / 1 = 0.25.
    const Case cases[] = {
        {"linear quarter", Curve::linear(0, 0, 1, 1), 2, 0, 0.5f, 0.25f},
        {"ease-in-out quarter", Curve::easeInOut(), 2, 0, 0.5f, 3 * 0.0625f - 2 * 0.015625f},
        {"ease-in-out three quarters", Curve::easeInOut(), 1, 0, 0.75f, 3 * 0.5625f - 2 * 0.421875f},
        {"delay holds the start", Curve::linear(0, 0, 1, 1), 1, 0.5f, 0.4f, 0},
        {"delay then a quarter", Curve::linear(0, 0, 1, 1), 1, 0.5f, 0.75f, 0.25f},
        {"overshooting curve", Curve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}}), 1, 0, 0.5f, 1.2f},
    };
    for (const Case& c : cases) {
        TweenPosition& t = positionTween(c.duration);
        t.m_acCurve = c.curve;
        t.m_fDelay = c.delay;
        t.resetToBeginning();
        t.playForward();
        advanceTo(t, c.at);
        EXPECT_NEAR(t.sampledFactor(), c.factor, 1e-4) << c.name;
        // The factor is not clamped to 1: the overshooting curve puts x at 120, beyond `to`.
        EXPECT_NEAR(t.transform().localPosition().x, 100 * c.factor, 1e-2) << c.name;
    }
}

TEST_F(TweenTest, RunsOnRealTimeUnlessToldToUseGameTime) {
    TweenPosition& real = positionTween(1);
    TweenPosition& game = positionTween(1);
    game.m_bIgnoreTimeScale = false;
    real.playForward();
    game.playForward();
    world.setTimeScale(0);
    // 30 frames are 0.5 s of real time, half the duration. Game time stands still at scale 0, so
    // the other tween must stay at exactly 0 until the scale is back at 1.
    frame(30);
    EXPECT_NEAR(real.timeFactor(), 0.5f, 1e-3);
    EXPECT_EQ(game.timeFactor(), 0);
    world.setTimeScale(1);
    frame(30);
    EXPECT_NEAR(game.timeFactor(), 0.5f, 1e-3);
}

TEST_F(TweenTest, LoopAndPingPongKeepGoing) {
    TweenPosition& loop = positionTween(1);
    loop.m_eStyle = TweenStyle::Loop;
    loop.playForward();
    // The quarter second past the end wraps round to the start: 1.25 becomes 0.25.
    advanceTo(loop, 1.25f);
    EXPECT_NEAR(loop.timeFactor(), 0.25f, 1e-3);
    EXPECT_TRUE(loop.enabled());

    TweenPosition& pong = positionTween(1);
    pong.m_eStyle = TweenStyle::PingPong;
    pong.playForward();
    // The quarter second past the end is walked backwards: 1 - 0.25 = 0.75. Another second uses
    // 0.75 to get back to 0 and the remaining 0.25 to go forward again.
    advanceTo(pong, 1.25f);
    EXPECT_NEAR(pong.timeFactor(), 0.75f, 1e-3);
    EXPECT_FALSE(pong.isForward());
    advanceTo(pong, 1.0f);
    EXPECT_NEAR(pong.timeFactor(), 0.25f, 1e-3);
    EXPECT_TRUE(pong.isForward());
}

TEST_F(TweenTest, FinishingRunsListenersAndResetStartsOver) {
    TweenPosition& t = positionTween(0.5f);
    int finished = 0;
    t.onFinished.push_back([&] { ++finished; });
    t.playForward();
    // 40 frames are about 0.67 s, well past the 0.5 s duration, so a listener called again on the
    // frames after the end would show up in the count.
    frame(40);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t.enabled());
    EXPECT_EQ(t.transform().localPosition(), glm::vec3(100, 50, 0));

    t.playForward(); // already at its end: finishes at the next step without moving
    frame(1);
    EXPECT_EQ(finished, 2);

    t.resetToBeginning();
    EXPECT_EQ(t.transform().localPosition(), glm::vec3(0));
    t.playForward();
    // 15 frames are 0.25 s, half of the duration, which holds only if the reset also took the time
    // back to 0.
    frame(15);
    EXPECT_NEAR(t.timeFactor(), 0.5f, 1e-3);
}

TEST_F(TweenTest, TypedTweensMoveTheirValues) {
    auto& panelObject = make("Panel");
    auto& panel = panelObject.addComponent<UiPanel>();
    auto& alpha = panelObject.addComponent<TweenAlpha>();
    alpha.from = 1;
    alpha.to = -1; // the panel keeps its alpha within 0..1
    // 1 + 0.25 * (-1 - 1) = 0.5. At factor 1 the tween asks for -1 and the panel shows 0.
    alpha.setTimeFactor(0.25f);
    EXPECT_NEAR(panel.alpha(), 0.5f, 1e-5);
    alpha.setTimeFactor(1);
    EXPECT_EQ(panel.alpha(), 0);

    auto& sprite = widget<UiSprite>("Sprite", {0, 0}, {10, 10});
    auto& color = sprite.object().addComponent<TweenColor>();
    color.from = {1, 0, 0, 1};
    color.to = {0, 0, 1, 0};
    color.setTimeFactor(0.5f);
    EXPECT_EQ(sprite.color(), (Color{0.5f, 0, 0.5f, 0.5f}));

    auto& rotation = sprite.object().addComponent<TweenRotation>();
    rotation.from = {180, 0, 0};
    rotation.to = {0, 0, 0};
    rotation.setTimeFactor(0.5f);
    glm::vec3 up = sprite.transform().up();
    EXPECT_NEAR(up.y, 0, 1e-5); // turned 90 degrees about x
    // Only the axis matters here, so either direction of the turn passes.
    EXPECT_NEAR(std::abs(up.z), 1, 1e-5);

    auto& scale = sprite.object().addComponent<TweenScale>();
    // `from` keeps its default of one on each axis, hence (1 + 3) / 2 = 2 in x and y.
    scale.to = {3, 3, 1};
    scale.setTimeFactor(0.5f);
    EXPECT_EQ(sprite.transform().localScale(), glm::vec3(2, 2, 1));
}

TEST_F(TweenTest, PositionTweenOnAnAnchoredWidgetMovesTheOffset) {
    auto& label = widget<UiLabel>("Score", {0, 0}, {100, 40});
    label.m_eAnchor = UiAnchor::TopRight;
    auto& t = label.object().addComponent<TweenPosition>();
    t.from = {0, 0, 0};
    t.to = {-100, -50, 0};
    // The tweened value is an offset from the anchor: 640 - 100 = 540 and 360 - 50 = 310.
    t.setTimeFactor(1);
    // The screen shows 1280 x 720 units: its top right is (640, 360).
    EXPECT_EQ(label.transform().localPosition(), glm::vec3(540, 310, 0));
    // Reads the offset back, not the local position (540, 310), so a tween started from the
    // current value uses the same space as `to`.
    t.SetStartToCurrentValue();
    EXPECT_EQ(t.from, glm::vec3(-100, -50, 0));
}

} // namespace
} // namespace yb::test
