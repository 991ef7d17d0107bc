/*
 * Checks local-position tweens, components that restart a list of tweens and play a sound, camera
 * shake, and the keys of a bounce curve. The tests set values directly or step a world frame by
 * frame, then read results back from transforms, tween flags and captured log lines. Sounds go
 * through one globally registered player, so a recorder takes its place for a scope and is removed
 * afterwards. Some operations are called by name through invokeOperation.
 */
#include "toolkit/tweens.h"

#include "../engine/core/probe.h"
#include "../engine/physics/physics_fixture.h"
#include "toolkit/one_shot_sound.h"

#include <cmath>
#include <gtest/gtest.h>

namespace yb {
namespace {

TEST(TweenPositionLocal, MovesTheLocalPositionWhateverWorldSpaceSays) {
    struct Case {
        float factor;
        bool worldSpace;
        glm::vec3 local;
    };
    const Case cases[] = {
        {0.25f, false, {1, 2, 0}}, {0.25f, true, {1, 2, 0}}, {0, false, {0, 0, 0}}, {1, true, {4, 8, 0}},
        {1.5f, false, {6, 12, 0}}, // a curve that overshoots goes past `to`
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        World w;
        SceneObject& parent = w.createObject("parent");
        // The parent's offset separates the two spaces: local (1, 2, 0) is world (101, 2, 0), so a
        // write in world space would show up.
        parent.transform().setPosition({100, 0, 0});
        auto& t = w.createObject("label", &parent.transform()).addComponent<TweenPositionLocal>();
        t.from = {0, 0, 0};
        t.to = {4, 8, 0};
        t.worldSpace = c.worldSpace;
        // Factor 0.25 gives a quarter of (4, 8, 0), which is (1, 2, 0); 1.5 is not clamped and
        // gives (6, 12, 0).
        t.OnUpdate(c.factor, false);
        EXPECT_EQ(c.local, t.object().transform().localPosition()) << "factor " << c.factor;
        EXPECT_EQ(c.local, t.position());
        EXPECT_EQ(c.worldSpace ? std::vector<std::string>{} : std::vector<std::string>{"SetPosFalse"}, log.lines);
    }
}

TEST(TweenPositionLocal, CapturesAndRestoresItsEnds) {
    test::LogCapture log;
    World w;
    auto& t = w.createObject("label").addComponent<TweenPositionLocal>();
    t.worldSpace = true;
    t.object().transform().setLocalPosition({1, 1, 1});
    t.SetStartToCurrentValue();
    t.object().transform().setLocalPosition({2, 3, 4});
    t.SetEndToCurrentValue();
    t.SetCurrentValueToStart();
    EXPECT_EQ(glm::vec3(1, 1, 1), t.value());
    t.SetCurrentValueToEnd();
    EXPECT_EQ(glm::vec3(2, 3, 4), t.value());
    // Driven by the tween base: forwards over its duration in real time.
    t.m_fDuration = 0.5f;
    t.resetToBeginning();
    t.playForward();
    // 32 frames of 1/32 s add up to one second, twice the duration, so the tween has reached its
    // end and stays there.
    for (int i = 0; i < 32; ++i)
        w.frame(1.0f / 32);
    EXPECT_EQ(glm::vec3(2, 3, 4), t.value());
    EXPECT_EQ(&t.object().transform(), t.mTrans.get());
}

TEST(JuiceTween, RestartsEveryTweenAndReportsEmptyEntries) {
    test::LogCapture log;
    World w;
    SceneObject& gift = w.createObject("Gift");
    auto& juice = gift.addComponent<JuiceTween>();
    auto& a = gift.addComponent<TweenScale>();
    auto& c = gift.addComponent<TweenScale>();
    // Time factor, direction and enabled state are all set opposite to a fresh forward run, so
    // playTween has to reset all three.
    for (Tween* t : {static_cast<Tween*>(&a), static_cast<Tween*>(&c)}) {
        t->setTimeFactor(0.6f);
        t->playReverse();
        t->setEnabled(false);
    }
    // The null sits between two tweens, so the one after it shows that an empty entry is skipped
    // and does not end the loop.
    juice.m_arTweens = {&a, nullptr, &c};
    EXPECT_TRUE(invokeOperation(juice, "playTween"));
    for (Tween* t : {static_cast<Tween*>(&a), static_cast<Tween*>(&c)}) {
        EXPECT_FLOAT_EQ(0, t->timeFactor());
        EXPECT_TRUE(t->enabled());
        EXPECT_TRUE(t->isForward());
    }
    EXPECT_EQ(std::vector<std::string>{"A Tween on Giftis missing."}, log.lines);
}

// Records what reaches the one-shot player for the life of the scope.
struct OneShots {
    std::vector<AudioClip*> played;
    OneShots() {
        setOneShotPlayer([this](const Res<AudioClip>& clip) { played.push_back(clip.get()); });
    }
    // The player captures this, so it must be unregistered here; otherwise a later sound would
    // reach a dead object.
    ~OneShots() { setOneShotPlayer(nullptr); }
};

Res<AudioClip> chime() {
    const float samples[] = {0, 0.5f, 0, -0.5f};
    return Res<AudioClip>(std::make_shared<AudioClip>(1, 44100, samples));
}

TEST(JuiceTween, PlaysItsClipThroughTheRegisteredPlayer) {
    World w;
    auto& juice = w.createObject("bell").addComponent<JuiceTween>();
    EXPECT_FALSE(playOneShotSound(chime())) << "nothing registered: nothing plays";
    OneShots shots;
    juice.playSound();
    EXPECT_TRUE(shots.played.empty()) << "no clip: nothing to play";
    juice.m_audioClip = chime();
    EXPECT_TRUE(invokeOperation(juice, "playSound"));
    EXPECT_EQ(std::vector<AudioClip*>{juice.m_audioClip.get()}, shots.played);
}

struct CollisionTweens : test::PhysicsScene {};

TEST_F(CollisionTweens, PlayOnTheKindsOfTouchTheyAreSetFor) {
    struct Case {
        bool onCollision, onTrigger, solid;
        bool plays;
    };
    // The flag must match the kind of touch: with just onTrigger set, a solid target stays still
    // while a trigger volume plays.
    const Case cases[] = {
        {false, true, true, false}, {false, true, false, true}, {true, false, true, true}, {true, false, false, false},
    };
    for (const Case& c : cases) {
        World& pw = w;
        SceneObject& target = c.solid ? box("target", {0, 0, 0}) : trigger("target", {0, 0, 0}, glm::vec3(1));
        auto& juice = target.addComponent<CollisionTween>();
        auto& t = target.addComponent<TweenScale>();
        t.setEnabled(false);
        juice.m_arTweens = {&t};
        juice.m_audioClip = chime();
        juice.m_bOnCollision = c.onCollision;
        juice.m_bOnTrigger = c.onTrigger;
        OneShots shots;
        Rigidbody& ball = bodyBox("ball", {0, 0.5f, 0});
        // Without gravity the touch comes from the ball's starting place, not from a fall.
        ball.setUseGravity(false);
        steps(3);
        EXPECT_EQ(c.plays, t.enabled()) << "solid " << c.solid << " onCollision " << c.onCollision;
        EXPECT_EQ(c.plays ? 1u : 0u, shots.played.size());
        pw.destroy(target);
        pw.destroy(ball.object());
        steps(1);
    }
}

TEST(CamShake, ShakesAroundItsRestUntilStopped) {
    World w;
    SceneObject& cam = w.createObject("camera");
    // Held inactive so that the creation step runs on activation, after the position and shake
    // amount are set.
    cam.setActive(false);
    cam.transform().setLocalPosition({0, 1, -10});
    auto& shake = cam.addComponent<CamShake>();
    shake.m_fShakeAmount = 0.5f;
    cam.setActive(true);
    EXPECT_EQ(&shake, CamShake::instance.get());
    EXPECT_EQ(&cam.transform(), shake.camTransform.get());
    EXPECT_FALSE(shake.m_bShake) << "without auto shake it starts before its first frame";
    w.setTimeScale(0); // it shakes while the game is frozen too
    // Starting from the rest position makes the first frame count too: it must already move the
    // camera.
    glm::vec3 last = shake.originalPos;
    for (int i = 0; i < 20; ++i) {
        w.frame(1.0f / 60);
        const glm::vec3 p = cam.transform().localPosition();
        EXPECT_LE(glm::length(p - shake.originalPos), 0.5f + 1e-5f);
        EXPECT_NE(last, p) << "a new offset every frame";
        last = p;
    }
    EXPECT_TRUE(invokeOperation(shake, "Stop"));
    EXPECT_EQ(glm::vec3(0, 1, -10), cam.transform().localPosition());
    w.frame(1.0f / 60);
    EXPECT_EQ(glm::vec3(0, 1, -10), cam.transform().localPosition());
    shake.Start(2);
    EXPECT_TRUE(shake.m_bShake);
    EXPECT_FLOAT_EQ(2, shake.m_fShakeAmount);
}

TEST(CamShake, AutoShakeStartsAtCreationOnItsTarget) {
    World w;
    SceneObject& rig = w.createObject("rig");
    SceneObject& cam = w.createObject("camera", &rig.transform());
    cam.transform().setLocalPosition({3, 0, 0});
    rig.setActive(false);
    auto& shake = rig.addComponent<CamShake>();
    // With a target set beforehand, the rest position comes from the camera, and the component's
    // own object stays where it is.
    shake.camTransform = &cam.transform();
    shake.m_bAutoShake = true;
    rig.setActive(true);
    EXPECT_TRUE(shake.m_bShake);
    EXPECT_EQ(glm::vec3(3, 0, 0), shake.originalPos);
    EXPECT_EQ(glm::vec3(0), rig.transform().localPosition());
}

TEST(AnimationCurveExtensions, BounceKeys) {
    const float k = 0.8f;
    struct Case {
        int n;
        std::vector<CurveKey> keys; // in time order
    };
    // For n = 3 the gaps between keys are 4, 4 and 2 elevenths, with 1 left up to time 1, so they
    // halve after the first bounce. The first in-tangent is 2 to the power n/2, hence sqrt(2) for
    // n = 1. Out-tangents start at -k and halve from bounce to bounce, and each later in-tangent
    // is the previous out-tangent with its sign turned. Zero or negative n leaves a single key at
    // the origin.
    const Case cases[] = {
        {0, {{0, 0, 0, 0}}},
        {-2, {{0, 0, 0, 0}}},
        {1, {{0, 0, 0, 0}, {0.5f, 1, std::sqrt(2.0f), -k}}},
        {3,
         {{0, 0, 0, 0},
          {4.0f / 11, 1, std::pow(2.0f, 1.5f), -k},
          {8.0f / 11, 1, k, -k / 2},
          {10.0f / 11, 1, k / 2, -k / 4}}},
    };
    for (const Case& c : cases) {
        const Curve curve = AnimationCurveExtensions::easeBounceOut(c.n, k);
        // A wrong count ends the test here, before the loop could index past the end of the
        // curve's keys.
        ASSERT_EQ(c.keys.size(), curve.keys().size()) << "n = " << c.n;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const CurveKey& want = c.keys[i];
            const CurveKey& got = curve.keys()[i];
            EXPECT_NEAR(want.time, got.time, 1e-6f) << "n = " << c.n << " key " << i;
            EXPECT_FLOAT_EQ(want.value, got.value);
            EXPECT_NEAR(want.inTangent, got.inTangent, 1e-5f);
            EXPECT_NEAR(want.outTangent, got.outTangent, 1e-6f);
        }
    }
    // It holds 1 after the last bounce.
    EXPECT_FLOAT_EQ(1, AnimationCurveExtensions::easeBounceOut(3, k).evaluate(0.95f));
}

} // namespace
} // namespace yb
