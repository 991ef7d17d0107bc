// The rules of Shoot on sacks built in code: the swing, who may shoot and when, a catch by another
// sack against a fall back into the own one, the catching opening, and the camera's climb.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/shoot/register.h"
#include "minigames/shoot/shoot.h"

#include <fmt/format.h>

namespace yb {
namespace {

// Matches the default of GameModeSack::m_fYOffset, which the tests leave unchanged; the expected
// heights depend on the two being equal.
constexpr float kLevel = 5.5f;

// Builds small boards in code. The mode comes first, because each sack points to it, and the gift
// comes before the sack that is to hold it.
class ShootTest : public test::GameSceneTest {
protected:
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerShootComponents();
    }

    GameModeSack& makeSackGame() {
        cam = &makeCamera({0, 3, -20}, 8);
        // The camera is wired in the setup callback because GameModeSack::onCreate reads its
        // position as the first climbing target.
        return makeGame<GameModeSack>(45.0f, GameKey::Shoot,
                                      [&](GameModeSack& m) { m.m_transCam = &cam->transform(); });
    }
    // A sack at `at` swinging `halfSwing` either way along x, with its catching opening on the
    // swinging part.
    ShootSack& makeSack(GameModeSack& mode, const std::string& name, glm::vec3 at, float halfSwing = 0.0f,
                        Rigidbody* gift = nullptr) {
        auto& root = world.createObject(name, nullptr, false);
        root.transform().setPosition(at);
        auto& from = world.createObject("From", &root.transform(), false);
        from.transform().setLocalPosition({-halfSwing, 0, 0});
        auto& to = world.createObject("To", &root.transform(), false);
        to.transform().setLocalPosition({halfSwing, 0, 0});
        auto& swing = world.createObject("Swing", &root.transform(), false);
        auto& anchor = world.createObject("Anchor", &swing.transform(), false);
        auto& catcher = world.createObject("Catcher", &swing.transform(), false);
        auto& box = catcher.addComponent<BoxCollider>();
        // Reaches 0.6 above and below the swinging part. With the gift's half height of 0.3, the
        // two overlap while their centres are less than 0.9 apart in height.
        box.setSize({1.6f, 1.2f, 1.6f});
        box.setTrigger(true);
        auto& sack = root.addComponent<ShootSack>();
        sack.m_gameMode = &mode;
        sack.m_transPreview = &swing.transform();
        sack.m_transFrom = &from.transform();
        sack.m_transTo = &to.transform();
        sack.m_transShootableAnchor = &anchor.transform();
        sack.m_rigidShootable = gift;
        catcher.addComponent<ShootSackCatcher>().m_sack = &sack;
        // Comes after all the wiring: ShootSack::onCreate reads the end points, takes the gift and
        // logs an error if the game mode is missing.
        world.bringToLife(root);
        return sack;
    }
    Rigidbody& makeGift() {
        auto& gift = world.createObject("Gift");
        gift.addComponent<BoxCollider>().setSize({0.6f, 0.6f, 0.6f});
        auto& body = gift.addComponent<Rigidbody>();
        body.setMass(0.2f); // a shot of 3 lifts it 15 m/s: over 11 m, two levels
        return body;
    }
    // A game with a sack holding the gift at the bottom and one a level above it.
    struct Board {
        GameModeSack* mode;
        ShootSack *bottom, *top;
        Rigidbody* gift;
    };
    // With topX at 10 the upper sack is out of the gift's vertical path, so the gift falls back to
    // the bottom one.
    Board makeBoard(float topX = 0.0f, float topY = kLevel) {
        auto& mode = makeSackGame();
        Rigidbody& gift = makeGift();
        ShootSack& bottom = makeSack(mode, "Sack Bottom", {0, 0, 0}, 0.0f, &gift);
        ShootSack& top = makeSack(mode, "Sack Top", {topX, topY, 0});
        // Names the starting sack as last catcher. Without this, the gift falling back into it
        // would score like a catch by another sack.
        mode.m_sackLastCollect = &bottom;
        return {&mode, &bottom, &top, &gift};
    }
    // Checks both signs of a held gift, hidden and parented to this sack's anchor, since a parent
    // alone would not show that it is out of play.
    bool held(const Board& b, const ShootSack& sack) const {
        return !b.gift->object().activeSelf() && b.gift->transform().parent() == sack.m_transShootableAnchor.get();
    }

    Camera* cam = nullptr;
};

TEST_F(ShootTest, TheSwingGoesBackAndForthEasedBetweenItsEnds) {
    struct Case {
        int frames;
        float x;
    };
    auto& mode = makeSackGame();
    ShootSack& sack = makeSack(mode, "Sack", {0, 0, 0}, 2.0f);
    mode.buttonStartGame();
    // Set after creation, so the random phase drawn in onCreate is overwritten and the positions
    // can be predicted.
    sack.m_fPingTime = 0.91f; // turns between frames: at 55/60 s
    sack.m_fTime = 0.0f;      // from the From end, without the random phase
    sack.m_fDirectionFactor = 1.0f;
    int done = 0;
    // x = -2 + 4 (3a^2 - 2a^3) with a = time / 0.91, the time running back after the turn.
    for (const Case c : {Case{15, -1.26019f}, Case{30, 0.29574f}, Case{55, 2}, Case{70, 1.29493f},
                         Case{100, -1.64662f}}) {
        // The counts in the table are totals from the start, so only the difference is run: 15,
        // 15, 25, 15 and 30 frames. At 70 the clock has run 15 frames back from 55/60 to 40/60, so
        // a = 0.7326 and x = 1.29493.
        frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(c.x, sack.m_transPreview->position().x, 1e-3f) << "after " << c.frames << " frames";
    }
}

TEST_F(ShootTest, ATapShootsOnlyWhileTheGameRunsAndOnlyFromTheHoldingSack) {
    enum class When { BeforeTheStart, Paused, Finished, Running };
    for (const When when : {When::BeforeTheStart, When::Paused, When::Finished, When::Running}) {
        SCOPED_TRACE(static_cast<int>(when));
        // Each case needs a fresh board, as the previous one leaves its mode and sacks in the
        // scene.
        clearScene();
        Board b = makeBoard();
        ShootSack& swinging = makeSack(*b.mode, "Sack Swinging", {0, 2 * kLevel, 0}, 2.0f);
        if (when != When::BeforeTheStart) startThroughMenu(*b.mode);
        if (when == When::Paused) b.mode->togglePause();
        // Less than one frame of 1/60 s remains, so the game ends within the two frames run next.
        if (when == When::Finished) b.mode->setFTimeRemaining(0.01f);
        frames(2);
        // Read after those two frames, so that only movement from the tap onwards is compared.
        const float x = swinging.m_transPreview->position().x;
        tap({640, 360});
        // In ten frames the gift rises about 2.4 units, well short of the upper sack at 5.5, so it
        // is still in flight when checked.
        frames(10);
        const bool running = when == When::Running;
        EXPECT_EQ(running, b.bottom->m_bShot);
        EXPECT_EQ(!running, held(b, *b.bottom));
        EXPECT_FALSE(b.top->m_bShot);
        EXPECT_EQ(running, swinging.m_transPreview->position().x != x) << "sacks swing only in play";
        if (running) {
            // The shot starts at 15 units a second and gravity takes off less than 2 in this time,
            // which leaves a wide margin.
            EXPECT_GT(b.gift->velocity().y, 5.0f);
            EXPECT_EQ(nullptr, b.gift->transform().parent());
        }
    }
}

TEST_F(ShootTest, ATapWhileTheGiftIsInFlightDoesNothing) {
    Board b = makeBoard(10.0f); // nothing above: it flies its whole way up and down
    startThroughMenu(*b.mode);
    tap({640, 360});
    frames(5);
    const float before = b.gift->velocity().y;
    tap({640, 360});
    // Between the two readings only gravity acts. A second impulse would add 15 and make the speed
    // larger.
    EXPECT_LT(b.gift->velocity().y, before) << "no second push";
    EXPECT_TRUE(b.bottom->m_bShot);
    EXPECT_TRUE(b.gift->object().activeSelf());
}

TEST_F(ShootTest, OnlyACatchByAnotherSackScoresClimbsAndSendsTheSackLeftBehindUp) {
    struct Case {
        const char* name;
        float topX; // the upper sack under the gift's path, or out of the way
        bool takenOver;
    };
    for (const Case c : {Case{"into the sack above", 0.0f, true}, Case{"back into its own sack", 10.0f, false}}) {
        SCOPED_TRACE(c.name);
        clearScene();
        Board b = makeBoard(c.topX);
        const glm::vec3 camStart = cam->transform().position();
        const glm::vec3 topStart = b.top->transform().position();
        startThroughMenu(*b.mode);
        tap({640, 360});
        // Long enough for both cases: the flight up and back to the start takes about 3.1 s. The
        // catch above comes after about 2.5 s, and the one-second climb then ends before 4 s.
        run(4.0);
        const ShootSack& catcher = c.takenOver ? *b.top : *b.bottom;
        EXPECT_TRUE(held(b, catcher));
        EXPECT_FALSE(catcher.m_bShot);
        EXPECT_EQ(&catcher, b.mode->m_sackLastCollect.get());
        EXPECT_EQ(c.takenOver ? 10 : 0, b.mode->iScore());
        const float climb = c.takenOver ? kLevel : 0.0f;
        EXPECT_NEAR(camStart.y + climb, b.mode->m_v3CamTargetPos.y, 1e-4f);
        EXPECT_NEAR(camStart.y + climb, cam->transform().position().y, 1e-4f) << "the climb is over";
        // The bottom sack starts at 0, so three levels put it at 16.5, two above the sack that
        // caught the gift.
        EXPECT_NEAR(c.takenOver ? 3 * kLevel : 0.0f, b.bottom->transform().position().y, 1e-4f);
        // Catching does not move a sack's own object; only the one left behind is moved.
        EXPECT_EQ(topStart, b.top->transform().position());
        if (c.takenOver) {
            EXPECT_FALSE(b.bottom->m_rigidShootable) << "the sack left behind lets go";
            EXPECT_FALSE(b.bottom->m_bShot);
            EXPECT_NEAR(3 * kLevel, b.bottom->m_v3From.y, 1e-4f) << "it swings at its new height";
            EXPECT_NEAR(3 * kLevel, b.bottom->m_transPreview->position().y, 1e-4f);
        }
    }
}

TEST_F(ShootTest, TheOpeningLetsTheGiftPassOnItsWayUpAndCatchesItFallingEvenFromInside) {
    // The upper sack hangs where the gift turns: it rises into the opening, stops and drops.
    Board b = makeBoard(0.0f, 11.3f);
    startThroughMenu(*b.mode);
    tap({640, 360});
    // By now the gift is about 5 units up, clear of the bottom opening it rose through.
    run(0.4);
    EXPECT_TRUE(b.bottom->m_bShot) << "not caught by its own sack as it leaves";
    run(3.0);
    EXPECT_TRUE(held(b, *b.top));
    EXPECT_EQ(10, b.mode->iScore());
}

TEST_F(ShootTest, TwoCatchesWithinASecondEndTheCameraTwoLevelsUpWithoutAJump) {
    Board b = makeBoard();
    ShootSack& third = makeSack(*b.mode, "Sack Third", {0, 2 * kLevel, 0});
    const float start = cam->transform().position().y;
    b.mode->buttonStartGame();
    // Calls the mode directly, with no gift involved, so that the moment of each catch is fixed to
    // a frame.
    b.mode->sackCollect(*b.top);
    float last = cam->transform().position().y, largestStep = 0.0f;
    for (int i = 0; i < 90; ++i) {
        // Half a second into the first climb of one second. The second climb starts from where the
        // camera is and has the remaining 60 frames to finish.
        if (i == 30) b.mode->sackCollect(third);
        frame();
        largestStep = std::max(largestStep, std::abs(cam->transform().position().y - last));
        last = cam->transform().position().y;
    }
    EXPECT_NEAR(start + 2 * kLevel, last, 1e-4f);
    // The second climb covers about 8.25 units in a second, at most about 0.2 a frame with the
    // easing. A skipped level would show as a step of several units.
    EXPECT_LT(largestStep, 0.5f);
    EXPECT_EQ(20, b.mode->iScore());
    EXPECT_NEAR(3 * kLevel, b.bottom->transform().position().y, 1e-4f);
    // The top sack was the last catcher when the third one caught, so it is sent up in turn, from
    // 5.5 to 22.
    EXPECT_NEAR(kLevel + 3 * kLevel, b.top->transform().position().y, 1e-4f);
}

TEST_F(ShootTest, MissingWiringIsReportedAndNothingCrashes) {
    auto& mode = makeGame<GameModeSack>(45.0f, GameKey::Shoot);
    auto& root = world.createObject("Sack", nullptr, false);
    auto& sack = root.addComponent<ShootSack>();
    world.bringToLife(root);
    // The mode is created before the sack, which fixes the order of the two messages.
    EXPECT_EQ((std::vector<std::string>{"Game: GameModeSack: no camera in m_transCam",
                                        "Sack: ShootSack: no game mode in m_gameMode"}),
              errors);
    mode.buttonStartGame();
    // There is no last catcher, camera or effect here: no sack is sent up and camMove returns at
    // once, yet the reward is still added.
    mode.sackCollect(sack);
    run(1.5);
    // The sack has no game mode, so its onFrame returns before it looks at the pointer.
    tap({640, 360});
    EXPECT_EQ(10, mode.iScore());
}

} // namespace
} // namespace yb
