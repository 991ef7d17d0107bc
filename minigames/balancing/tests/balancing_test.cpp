// The rules of Balancing on a star built in code: the scoring zone and its accumulator, the hold
// at the limit, which half of the screen turns which way, the random pushes and their timing,
// and what the real scene and bad scene data do.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/balancing/balancing.h"
#include "minigames/balancing/register.h"

#include <cmath>
#include <vector>

namespace yb {
namespace {

// Builds a star and a calm round for the tests and reads back spin, sparkle and effects. The
// helpers lean, spin and sparkles go through the star pointer, so a test must make a star first,
// and make a new one after clearScene.
class BalancingTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerBalancingComponents();
    }

    // The star as the scene has it: a 10 kg ball at its tip that only turns about z, with its
    // sparkle on a child. `configure` sets scene values before it comes to life.
    BalanceStar& makeStar(const std::function<void(BalanceStar&)>& configure = {}) {
        // The false holds the object back until bringToLife, so every field set in between is in
        // place when BalanceStar starts.
        auto& object = world.createObject("Star", nullptr, false);
        auto& body = object.addComponent<Rigidbody>();
        body.setUseGravity(false);
        // Without drag a spin keeps its value between pushes, so tests can compare it directly
        // with torque divided by inertia.
        body.setAngularDrag(0);
        body.setMass(10);
        Constraints c;
        c.freezePositionX = c.freezePositionY = c.freezePositionZ = true;
        c.freezeRotationX = c.freezeRotationY = true;
        body.setConstraints(c);
        object.addComponent<SphereCollider>().setRadius(1);
        auto& star = object.addComponent<BalanceStar>();
        auto& sparkle = world.createObject("Sparkle", &object.transform(), false);
        star.m_particle = &sparkle.addComponent<ParticleSystem>();
        if (configure) configure(star);
        world.bringToLife(object);
        return star;
    }
    // A round with a star that no random push moves.
    GameModeHighscore& makeCalmRound(const std::function<void(BalanceStar&)>& configure = {}) {
        auto& mode = makeGame<GameModeHighscore>(45.0f, GameKey::Balancing);
        // The star member is assigned only after makeStar returns, so a configure function must
        // work on the star it is handed and not on the member.
        star = &makeStar([&](BalanceStar& s) {
            s.m_fMaxRandomTorque = 0;
            if (configure) configure(s);
        });
        return mode;
    }
    // Poses the star directly. Clearing the spin makes it stay there in a calm round, where no
    // random push turns it again.
    void lean(float degrees) {
        star->object().transform().setEulerAngles({0, 0, degrees});
        star->m_rigidThis->setAngularVelocity(glm::vec3(0));
    }
    // The two tap fields' effects on the star, standing apart so a test can watch them.
    void addTapEffects(BalanceStar& s) {
        for (auto* effect : {&s.m_effectTapLeft, &s.m_effectTapRight}) {
            auto& object = world.createObject("Tap Field", nullptr, false);
            *effect = &addEffect(object, false);
            world.bringToLife(object);
        }
    }
    static bool playing(const Ref<SpecialEffect>& fx) { return fx->m_arParticles[0]->isPlaying(); }
    float spin() const { return star->m_rigidThis->angularVelocity().z; }
    bool sparkles() const { return star->m_particle->object().activeSelf(); }

    BalanceStar* star = nullptr;
};

TEST_F(BalancingTest, InTheZonePointsFlowAtTwoAndAHalfASecondTheFirstAtOnce) {
    auto& mode = makeCalmRound();
    lean(45); // outside while the menu starts the round, so the count starts at the zone
    startThroughMenu(mode);
    EXPECT_EQ(0, mode.iScore());
    EXPECT_FALSE(sparkles());
    lean(10);
    struct Case {
        int frames, points; // frames in the zone so far, points so far
    };
    int inZone = 0;
    // The counts are running totals, so each pass plays only the difference. A frame adds 2.5 / 60
    // = 1/24, and a sum above zero gives a point and loses 1: frame 1 scores, and 25 / 24 - 1 is
    // the next sum above zero. Frames 24, 120 and 600 would land on zero itself, where rounding
    // decides, so the cases avoid them.
    for (const Case c : {Case{1, 1}, Case{23, 1}, Case{25, 2}, Case{60, 3}, Case{121, 6}, Case{601, 26}}) {
        frames(c.frames - inZone);
        inZone = c.frames;
        EXPECT_EQ(c.points, mode.iScore()) << c.frames << " frames in the zone";
        EXPECT_TRUE(sparkles());
        EXPECT_NEAR(10.0f, star->fAngle(), 1e-3f) << "a calm star stands still";
    }
    EXPECT_GT(star->m_fScore, -1.0f);
    EXPECT_LE(star->m_fScore, 0.0f);
}

TEST_F(BalancingTest, LeavingAndComingBackScoresOnlyWhatTheAccumulatorHolds) {
    auto& mode = makeCalmRound();
    // Past the scoring zone but short of the 55 degree limit, so the star neither scores nor is
    // held.
    lean(-50);
    startThroughMenu(mode);
    lean(0);
    frame();
    EXPECT_EQ(1, mode.iScore());
    lean(-40);
    run(3);
    EXPECT_EQ(1, mode.iScore()) << "no points outside the zone";
    EXPECT_FALSE(sparkles());
    EXPECT_NEAR(1.0f / 24.0f - 1.0f, star->m_fScore, 1e-5f) << "the accumulator keeps its value outside";
    lean(20);
    frame();
    EXPECT_EQ(1, mode.iScore()) << "coming back is no fresh start";
    // With the frame before the break and the one just played, this makes 25 frames in the zone,
    // and 25 / 24 - 1 is above zero.
    frames(23);
    EXPECT_EQ(2, mode.iScore());
}

TEST_F(BalancingTest, TheZoneEndsJustShortOfThirtyFiveDegreesEitherWay) {
    struct Case {
        float degrees;
        bool inZone;
    };
    // Just past 35: a turn set in degrees reads back a hair off, so 35 itself proves nothing.
    for (const Case c : {Case{0, true}, Case{34.9f, true}, Case{35.01f, false}, Case{-34.9f, true},
                         Case{-35.01f, false}, Case{350, true}, Case{320, false}, Case{180, false}}) {
        SCOPED_TRACE(c.degrees);
        auto& mode = makeCalmRound([](BalanceStar& s) { s.m_fMaxRot = 180; });
        lean(c.degrees);
        startThroughMenu(mode);
        EXPECT_EQ(c.inZone, sparkles());
        // The first point comes with the first frame in the zone, so any score shows that the star
        // was inside. 350 degrees counts as -10 and scores, 320 as -40 and does not.
        EXPECT_EQ(c.inZone, mode.iScore() > 0);
        clearScene();
    }
}

TEST_F(BalancingTest, AStarSpunHardIsHeldAtFiftyFiveDegreesWithItsSpinStopped) {
    for (const float towards : {1.0f, -1.0f}) {
        SCOPED_TRACE(towards);
        auto& thud = world.createObject("Thud", nullptr, false);
        SpecialEffect& effect = addEffect(thud, false);
        world.bringToLife(thud);
        auto& mode = makeCalmRound([&](BalanceStar& s) { s.m_effectLimit = &effect; });
        startThroughMenu(mode);
        star->m_rigidThis->setAngularVelocity({0, 0, towards * 6.0f}); // over 300 degrees a second
        float widest = 0;
        // 6 radians a second is about 344 degrees, so the star meets the limit after roughly a
        // sixth of this second. Tracking the widest angle over all frames catches an overshoot
        // that a later frame would correct.
        for (int i = 0; i < 60; ++i) {
            frame();
            widest = std::max(widest, std::abs(star->fAngle()));
        }
        EXPECT_LE(widest, 55.0f + 1e-3f);
        EXPECT_NEAR(towards * 55.0f, star->fAngle(), 1e-3f);
        EXPECT_FLOAT_EQ(0.0f, spin());
        EXPECT_TRUE(star->m_effectLimit->m_arParticles[0]->isPlaying());
        // Half a radian a second for half a second is about 14 degrees, well beyond the 5 asked
        // for.
        star->m_rigidThis->setAngularVelocity({0, 0, -towards * 0.5f});
        run(0.5);
        EXPECT_LT(std::abs(star->fAngle()), 55.0f - 5.0f) << "free again once spun back";
        clearScene();
    }
}

TEST_F(BalancingTest, TheSideOfATapDecidesTheTurnOnAPhoneAndOnAWideScreen) {
    struct Case {
        int width, height;
        float share; // of the screen's width, from the left
        float turn;  // the sign of the spin the tap gives
    };
    // The middle belongs to the right half: on 720 pixels, 0.499 is pixel 359.28 and turns the
    // star clockwise, while 0.5 is pixel 360 and turns it the other way.
    for (const Case c : {Case{720, 1280, 0.0f, -1}, Case{720, 1280, 0.3f, -1}, Case{720, 1280, 0.499f, -1},
                         Case{720, 1280, 0.5f, 1}, Case{720, 1280, 0.9f, 1}, Case{1280, 720, 0.1f, -1},
                         Case{1280, 720, 0.49f, -1}, Case{1280, 720, 0.5f, 1}, Case{1280, 720, 0.99f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.share);
        setScreen(c.width, c.height);
        auto& mode = makeCalmRound([&](BalanceStar& s) { addTapEffects(s); });
        startThroughMenu(mode);
        tap({c.share * static_cast<float>(c.width), 0.3f * static_cast<float>(c.height)});
        const float expected = c.turn * star->m_fPush / star->m_rigidThis->inertiaTensor().z;
        EXPECT_NEAR(expected, spin(), 1e-4f);
        EXPECT_EQ(c.turn < 0, playing(star->m_effectTapLeft)) << "the tapped field answers";
        EXPECT_EQ(c.turn > 0, playing(star->m_effectTapRight));
        clearScene();
    }
}

TEST_F(BalancingTest, ATapBeforeTheStartTurnsTheStarOnceThePhysicsRuns) {
    auto& mode = makeCalmRound([&](BalanceStar& s) { addTapEffects(s); });
    frame();
    // The body keeps this push: nothing turns during the second before the start, and the same tap
    // shows as motion once the round runs.
    tap({100, 300});
    run(1);
    EXPECT_NEAR(0.0f, star->fAngle(), 1e-4f) << "the physics stands still before the start";
    EXPECT_FALSE(playing(star->m_effectTapLeft)) << "the start button's press is no tap to show";
    startThroughMenu(mode);
    run(0.5);
    EXPECT_LT(star->fAngle(), -2.0f) << "a left tap turns clockwise";
}

TEST_F(BalancingTest, RandomPushesComeEveryOneToTwoSecondsOfPlayAndSpinTheStarByTheirSize) {
    auto& mode = makeGame<GameModeHighscore>(45.0f, GameKey::Balancing);
    star = &makeStar([](BalanceStar& s) { s.m_fMaxRot = 180; }); // no hold to blur the pushes
    frame();
    const float first = star->m_fCurrentTorque;
    EXPECT_NE(1.0f, first) << "the first push comes before the start";
    run(3);
    EXPECT_EQ(first, star->m_fCurrentTorque) << "and waits there";
    startThroughMenu(mode);
    const float inertia = star->m_rigidThis->inertiaTensor().z;
    std::vector<int> pushedAt;
    // Taken after the menu, so the push from before the start is not counted as a new one.
    float lastTorque = star->m_fCurrentTorque, lastSpin = spin();
    // Thirty seconds at 60 frames each, inside the 45 second round. With no drag and no hold only
    // pushes change the spin, so a new torque value marks a push and the spin must jump in that
    // same frame.
    for (int i = 0; i < 60 * 30; ++i) {
        frame();
        if (star->m_fCurrentTorque != lastTorque) {
            pushedAt.push_back(i);
            EXPECT_LE(std::abs(star->m_fCurrentTorque), 5.0f);
            EXPECT_NEAR(star->m_fCurrentTorque / inertia, spin() - lastSpin, 1e-3f);
        }
        lastTorque = star->m_fCurrentTorque;
        lastSpin = spin();
    }
    // Gaps of 2 seconds give about 15 pushes in 30 seconds and gaps of 1 second about 30; one
    // either way allows for where the first falls.
    ASSERT_GE(pushedAt.size(), 14u);
    ASSERT_LE(pushedAt.size(), 31u);
    for (std::size_t k = 1; k < pushedAt.size(); ++k) {
        const int gap = pushedAt[k] - pushedAt[k - 1];
        // In frames, 1 to 2 seconds is 60 to 120; the extra one covers a wait that ends between
        // two frames.
        EXPECT_GE(gap, 60);
        EXPECT_LE(gap, 121);
    }
    mode.togglePause();
    const float held = star->m_fCurrentTorque;
    // Longer than the longest gap, so a push would fall due if the pause did not hold it.
    run(5);
    EXPECT_EQ(held, star->m_fCurrentTorque) << "no pushes while paused";
}

TEST_F(BalancingTest, AStarWithoutABodySaysSoAndTheRoundStillRuns) {
    auto& mode = makeGame<GameModeHighscore>(45.0f, GameKey::Balancing);
    auto& object = world.createObject("Lonely Star", nullptr, false);
    object.addComponent<BalanceStar>();
    world.bringToLife(object);
    startThroughMenu(mode);
    tap({10, 10});
    run(1);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Lonely Star: BalanceStar: no Rigidbody")) << errors[0];
    EXPECT_GT(mode.iScore(), 0) << "an upright star without a sparkle still scores";
}

TEST_F(BalancingTest, TheSceneWiresOneStarThatOnlyTurnsAboutZ) {
    auto* mode = loadGameScene<GameModeHighscore>("game_balancing");
    ASSERT_NE(nullptr, mode);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(GameKey::Balancing, mode->m_eGameKey);
    const BalanceStar* found = nullptr;
    for (auto& root : world.roots())
        if (auto* s = root->getComponentInChildren<BalanceStar>()) found = s;
    ASSERT_NE(nullptr, found);
    ASSERT_TRUE(found->m_rigidThis);
    const Constraints& c = found->m_rigidThis->constraints();
    EXPECT_TRUE(c.freezePositionX && c.freezePositionY && c.freezePositionZ);
    EXPECT_TRUE(c.freezeRotationX && c.freezeRotationY && !c.freezeRotationZ);
    EXPECT_TRUE(found->m_particle);
}

} // namespace
} // namespace yb
