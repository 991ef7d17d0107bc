// The rules of Cookie clean-up on a belt built in code: one burned cookie a row, where rows are
// placed, what taking a cookie off and a burned cookie at the end score, the belt's growth and
// slow-down, which presses take a cookie off, and the endless look of the belt.
#include "support/game_scene_test.h"

#include "engine/data/file_scenes.h"
#include "engine/physics.h"
#include "minigames/cookiecleanup/cookiecleanup.h"
#include "minigames/cookiecleanup/register.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace yb {
namespace {

// Cookies and the shield share this layer, and the selector's mask is 1 << 8, so a press ray can
// meet nothing else.
constexpr int kCookieLayer = 8;

// Runs a function once, in the per-frame step of the next frame: what happens within one frame.
class InNextFrame : public Behaviour {
    YB_COMPONENT(InNextFrame)
public:
    std::function<void()> m_fn;
    void onFrame() override {
        // The function is moved out and m_fn left empty before the call, so later frames find
        // nothing to run.
        if (m_fn) std::exchange(m_fn, {})();
    }
};

// Builds the game in code: makeCleanUp wires carrier, slots and templates, startByHand leaves a
// running game with a still, empty belt, and cookies reads back what lies on it. The tests then
// drive spawnRow, moveBelt or whole frames and check score, speed and places.
class CookieCleanUpTest : public test::GameSceneTest {
protected:
    // This static hides the base one, so the base setup has to be called by hand. Registration
    // runs once for the suite, not before every test.
    static void SetUpTestSuite() {
        test::GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerCookieCleanUpComponents();
    }

    // A cookie on the cookie layer: a kinematic body with a round hit area, a taken-off and a miss
    // effect.
    Res<Template> makeCookie(const std::string& name, CookieType type) {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype(name);
        SceneObject& root = *tpl->root;
        root.setLayer(kCookieLayer);
        // The carrier moves the cookie, not forces, so a test knows its exact place.
        root.addComponent<Rigidbody>().setKinematic(true);
        root.addComponent<SphereCollider>().setRadius(0.6f);
        auto& cookie = root.addComponent<CleanableCookie>();
        cookie.m_eType = type;
        // Both outlive the cookie.
        cookie.m_effect = &addEffect(world.createObject("Crumbs", &root.transform(), false), true);
        cookie.m_effectMiss = &addEffect(world.createObject("Smoke", &root.transform(), false), true);
        return Res<Template>(tpl);
    }
    // A game with `slots` slots across the belt at x = 6, z = 0, 1.5, 3 ... and the carrier at
    // the origin.
    GameModeCookieCleanUp& makeCleanUp(int slots = 4, const std::function<void(GameModeCookieCleanUp&)>& configure = {}) {
        auto& mover = world.createObject("Mover");
        std::vector<Ref<Transform>> spawn;
        for (int i = 0; i < slots; ++i) {
            auto& slot = world.createObject(fmt::format("Slot {}", i));
            slot.transform().setPosition({6.0f, 0.0f, 1.5f * static_cast<float>(i)});
            spawn.emplace_back(&slot.transform());
        }
        return makeGame<GameModeCookieCleanUp>(45.0f, GameKey::CookieCleanUp, [&](GameModeCookieCleanUp& mode) {
            mode.m_transMover = &mover.transform();
            mode.m_arTransSpawnPos = spawn;
            mode.m_prefabBurn = makeCookie("Burned", CookieType::Burn);
            mode.m_prefabNoBurn = makeCookie("Good", CookieType::NoBurn);
            // Runs last, so a test can replace any of the wiring above, and before onCreate: the
            // growth test sets a start speed of 0.5 here and finds it in m_fSpeed straight after.
            if (configure) configure(mode);
        });
    }
    // The cookies on the carrier, in the order they were placed.
    std::vector<CleanableCookie*> cookies(const GameModeCookieCleanUp& mode) const {
        std::vector<CleanableCookie*> out;
        const Transform& mover = *mode.m_transMover;
        // A destroyed cookie can still hang on the carrier for the rest of the frame, so those on
        // their way out are skipped, as are children that are no cookies.
        for (std::size_t i = 0; i < mover.childCount(); ++i)
            if (auto* cookie = mover.child(i).object().getComponent<CleanableCookie>(); cookie && !cookie->object().isBeingDestroyed())
                out.push_back(cookie);
        return out;
    }
    // Running, with the first row taken away and the belt standing: rows by hand only.
    void startByHand(GameModeCookieCleanUp& mode) {
        // Has to come first: starting the game puts the first row down, which is then cleared
        // below.
        startThroughMenu(mode);
        mode.m_fSpeedIncreasePerSecond = 0.0f;
        // Both go to zero because a miss never leaves the speed below the start speed; with that
        // still at 1, one burned cookie at the end would set the belt moving again.
        mode.m_fStartSpeed = mode.m_fSpeed = 0.0f;
        for (auto* cookie : cookies(mode))
            world.destroy(cookie->object());
        // Lets the destroyed cookies go before the test adds its own. m_iPrevious still counts the
        // removed rows, so a row placed by hand lies behind them along the carrier.
        frame();
    }
};

TEST_F(CookieCleanUpTest, EveryRowHoldsExactlyOneBurnedCookieAndEverySlotGetsBurnedSometimes) {
    auto& mode = makeCleanUp(4);
    // With a fixed seed the 200 draws are the same in every run, so the counts below cannot fail
    // by chance.
    world.random().seed(21);
    std::map<int, int> burnedPerSlot;
    for (int row = 0; row < 200; ++row) {
        mode.spawnRow();
        const auto all = cookies(mode);
        ASSERT_EQ(static_cast<std::size_t>(4 * (row + 1)), all.size());
        int burned = 0;
        for (int i = 0; i < 4; ++i) {
            // The newest row is the last four children: after row 2 there are 12 cookies and these
            // are 8 to 11. Their names 0 to 3 follow the slot order.
            const CleanableCookie& c = *all[all.size() - 4 + static_cast<std::size_t>(i)];
            EXPECT_EQ(std::to_string(i), c.object().name());
            if (c.m_eType == CookieType::Burn) {
                ++burned;
                ++burnedPerSlot[i];
            }
        }
        ASSERT_EQ(1, burned) << "row " << row;
    }
    // A slot enters the map only once it has been burned, so four entries mean every slot had its
    // turn. An even draw gives 200 / 4 = 50 each; the bound of 25 allows for an uneven one.
    EXPECT_EQ(4u, burnedPerSlot.size());
    for (auto [slot, n] : burnedPerSlot)
        EXPECT_GT(n, 25) << "slot " << slot;
}

// The carrier has moved on when a row is due; each row must still start at the slots.
TEST_F(CookieCleanUpTest, EachRowStartsAtTheSlotsWhereverTheCarrierHasGot) {
    auto& mode = makeCleanUp(3);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // The extra quarter unit stands for a frame that overshoots the two units. For row 2 the
        // carrier is at -4.25 and the row must lie 6 + 2 * 2 = 10 along it, which is 5.75 in the
        // world. Each row keeps the overshoot, so rows stay exactly two units apart.
        mode.m_transMover->setPosition({-2.0f * static_cast<float>(row) - 0.25f, 0.0f, 0.0f});
        mode.spawnRow();
        const auto all = cookies(mode);
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 at = all[all.size() - 3 + static_cast<std::size_t>(i)]->transform().position();
            EXPECT_NEAR(6.0f - 0.25f, at.x, 1e-4f);
            EXPECT_NEAR(1.5f * static_cast<float>(i), at.z, 1e-4f);
        }
        EXPECT_EQ(row + 1, mode.m_iPrevious);
    }
}

TEST_F(CookieCleanUpTest, TheFirstRowComesWithTheStartAndNothingMovesBefore) {
    auto& mode = makeCleanUp();
    run(2.0);
    EXPECT_TRUE(cookies(mode).empty());
    EXPECT_FLOAT_EQ(0.0f, mode.m_transMover->position().x);
    startThroughMenu(mode);
    // A lower bound, since the belt is already moving when startThroughMenu returns, as the next
    // check shows.
    EXPECT_GE(cookies(mode).size(), 4u);
    EXPECT_LT(mode.m_transMover->position().x, 0.0f);
}

TEST_F(CookieCleanUpTest, TakingACookieOffScoresByItsKindAndRemovesIt) {
    struct Case {
        const char* name;
        CookieType type;
        int startScore, score;
    };
    // The last case covers the floor: 0 - 1 would be -1, but the score stays at 0.
    const Case cases[] = {
        {"a burned cookie", CookieType::Burn, 0, 1},
        {"a good cookie", CookieType::NoBurn, 5, 4},
        {"a good cookie at 0", CookieType::NoBurn, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& mode = makeCleanUp(2);
        startByHand(mode);
        mode.addScore(c.startScore);
        mode.spawnRow();
        CleanableCookie* cookie = nullptr;
        for (auto* each : cookies(mode))
            if (each->m_eType == c.type) cookie = each;
        ASSERT_NE(nullptr, cookie);
        // Both references are taken while the cookie lives. Afterwards watched must read as empty,
        // while effect must still find the crumbs, which play on without their cookie.
        const Ref<SpecialEffect> effect = cookie->m_effect;
        const Ref<CleanableCookie> watched(cookie);
        // Tapped off and at the end of the belt in the same frame: it leaves, and counts, once.
        world.createObject("Twice").addComponent<InNextFrame>().m_fn = [&] {
            // All three calls come within one frame, while the destroyed cookie can still be
            // reached. If the last one counted as well, the good cookie would take the score from
            // 5 to 4 and then to 3.
            watched->cleanUp();
            watched->onTriggerEnter(*watched->object().getComponent<Collider>());
            watched->cleanUp();
        };
        frame();
        EXPECT_EQ(c.score, mode.iScore());
        EXPECT_FALSE(watched);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->m_arParticles[0]->isPlaying());
        // The row had two slots, so exactly the other cookie is left.
        EXPECT_EQ(1u, cookies(mode).size());
        clearScene();
    }
}

TEST_F(CookieCleanUpTest, ABurnedCookieAtTheEndCostsFiveSlowsTheBeltNotBelowTheStartSpeedAndShowsTheMiss) {
    struct Case {
        const char* name;
        CookieType type;
        float speedBefore, speedAfter;
        int score;
    };
    // A miss keeps four fifths of the speed: 5 becomes 4, while 1.1 would become 0.88 and is held
    // at the start speed of 1. The score goes from 10 to 5, and from 3 to 0 rather than to -2.
    const Case cases[] = {
        {"a burned cookie at speed 5", CookieType::Burn, 5.0f, 4.0f, 5},
        {"a burned cookie just above the start speed", CookieType::Burn, 1.1f, 1.0f, 5},
        {"a burned cookie with 3 points", CookieType::Burn, 5.0f, 4.0f, 0},
        {"a good cookie", CookieType::NoBurn, 5.0f, 5.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& end = world.createObject("End");
        end.transform().setPosition({-10.0f, 0.0f, 0.0f});
        auto& trigger = end.addComponent<BoxCollider>();
        // A trigger reports the cookie without stopping it. The volume reaches from x = -12 to -8
        // and is wide enough in z for both slots.
        trigger.setTrigger(true);
        trigger.setSize({4.0f, 4.0f, 20.0f});
        auto& mode = makeCleanUp(2);
        startByHand(mode);
        // The expected score picks the starting one: 3 points for the case that ends at 0,
        // otherwise 10.
        mode.addScore(c.score == 0 ? 3 : 10);
        mode.spawnRow();
        CleanableCookie* cookie = nullptr;
        for (auto* each : cookies(mode))
            if (each->m_eType == c.type)
                cookie = each;
            else
                world.destroy(each->object()); // only the cookie of the case reaches the end
        const Ref<CleanableCookie> watched(cookie);
        const Ref<SpecialEffect> missFx = cookie->m_effectMiss;
        // Set only now because startByHand zeroed both. The growth stays at zero, so the speed
        // after the miss can be compared exactly.
        mode.m_fStartSpeed = 1.0f;
        mode.m_fSpeed = c.speedBefore;
        // With one row counted before it, this row lies 6 + 2 = 8 along the carrier, so it lands
        // at x = -8, on the near face of the volume, and its 0.6 radius reaches inside.
        mode.m_transMover->setPosition({-16.0f, 0.0f, 0.0f}); // the row into the end volume
        frames(3);
        EXPECT_FALSE(watched);
        EXPECT_FLOAT_EQ(c.speedAfter, mode.m_fSpeed);
        EXPECT_EQ(c.score, mode.iScore());
        if (c.type == CookieType::Burn)
            EXPECT_TRUE(missFx && missFx->m_arParticles[0]->isPlaying());
        else
            EXPECT_FALSE(missFx); // never played: gone with its cookie
        clearScene();
    }
}

TEST_F(CookieCleanUpTest, TheBeltGrowsInProportionToItsSpeed) {
    struct Case {
        float increase, seconds, factor;
    };
    // Growth in proportion to speed is exponential: 0.5 a second for 2 seconds gives exp(0.5 * 2),
    // about 2.72 times the start speed. The one percent tolerance below leaves room for growth in
    // frame-sized steps.
    for (const Case c : {Case{0.5f, 2.0f, std::exp(1.0f)}, Case{0.25f, 2.0f, std::exp(0.5f)}, Case{0.5f, 4.0f, std::exp(2.0f)},
                         Case{0.0f, 3.0f, 1.0f}}) {
        SCOPED_TRACE(fmt::format("{} a second for {} s", c.increase, c.seconds));
        auto& mode = makeCleanUp(2, [&](GameModeCookieCleanUp& m) {
            m.m_fSpeedIncreasePerSecond = c.increase;
            m.m_fStartSpeed = 0.5f;
        });
        EXPECT_FLOAT_EQ(0.5f, mode.m_fSpeed);
        // No end volume is built here, so no burned cookie can slow the belt and spoil the
        // measured growth.
        mode.buttonStartGame();
        run(c.seconds);
        EXPECT_NEAR(c.factor, mode.m_fSpeed / 0.5f, 0.01f * c.factor);
        clearScene();
    }
}

TEST_F(CookieCleanUpTest, ARowComesForEveryTwoUnitsOfTravelSeveralInOneFastFrame) {
    auto& mode = makeCleanUp(2);
    // Without growth, one second at speed 7 is exactly 7 units of travel.
    mode.m_fSpeedIncreasePerSecond = 0.0f;
    mode.m_fSpeed = 7.0f;
    mode.moveBelt(1.0f); // 7 units: three rows, one unit left over
    EXPECT_EQ(3, mode.m_iPrevious);
    EXPECT_EQ(6u, cookies(mode).size());
    EXPECT_FLOAT_EQ(1.0f, mode.m_fDistance);
    EXPECT_FLOAT_EQ(-7.0f, mode.m_transMover->position().x);
    // An eighth of a second at speed 7 adds 0.875 to the 1 unit left over: 1.875, just short of
    // the next row.
    mode.moveBelt(0.125f); // not yet two units since the last row
    EXPECT_EQ(3, mode.m_iPrevious);
}

TEST_F(CookieCleanUpTest, APressTakesOffTheCookieUnderItOnlyWhileRunning) {
    enum class Setup { Running, BeforeStart, Paused, Finished, Miss, Shield, Held };
    struct Case {
        const char* name;
        Setup setup;
        bool takenOff;
    };
    const Case cases[] = {
        {"a press on the cookie", Setup::Running, true},
        {"before the start", Setup::BeforeStart, false},
        {"while paused", Setup::Paused, false},
        {"after the finish", Setup::Finished, false},
        {"a press on the empty belt", Setup::Miss, false},
        {"a collider without a cookie in front", Setup::Shield, false},
        {"a press held for half a second", Setup::Held, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = makeCamera({0, 0, -10}, 5.0f);
        auto& mode = makeCleanUp(1);
        auto& selector = mode.object().addComponent<CookieSelector>();
        selector.m_cam = &cam;
        selector.m_layerMask = 1 << kCookieLayer;
        // Before the start there is no first row to clear, and m_iPrevious is still 0; the placing
        // below works with either count.
        if (c.setup != Setup::BeforeStart) startByHand(mode);
        // The next row's slot at the screen centre.
        mode.m_transMover->setPosition({-6.0f - 2.0f * static_cast<float>(mode.m_iPrevious), 0.0f, 0.0f});
        // The row lies 6 + 2 * m_iPrevious along the carrier, which the carrier's place cancels:
        // with one row counted, 8 - 8 = 0.
        mode.spawnRow();
        const Ref<CleanableCookie> cookie(cookies(mode).front());
        if (c.setup == Setup::Shield) {
            auto& shield = world.createObject("Shield");
            shield.setLayer(kCookieLayer);
            // Between the camera at z = -10 and the cookie at z = 0, and on the same layer, so the
            // ray meets the shield first. The press must not reach through to the cookie behind.
            shield.transform().setPosition({0, 0, -3});
            shield.addComponent<BoxCollider>();
        }
        // Paused or finished only after the cookie is in place, so the state of the game is all
        // that protects it from the press.
        if (c.setup == Setup::Paused) mode.togglePause();
        if (c.setup == Setup::Finished) mode.finishGame();
        frame();
        // Three units to the side is well clear of the cookie's 0.6 radius.
        const glm::vec2 pixel(cam.worldToScreenPoint(glm::vec3(c.setup == Setup::Miss ? 3.0f : 0.0f, 0, 0)));
        // The same pixel for 30 frames is one long press. It must take the cookie off as a short
        // tap does.
        if (c.setup == Setup::Held)
            gesture(std::vector<glm::vec2>(30, pixel));
        else
            tap(pixel);
        EXPECT_EQ(c.takenOff, !cookie);
        clearScene();
    }
}

TEST_F(CookieCleanUpTest, AMissingTemplateIsReportedAndItsSlotStaysEmpty) {
    auto& mode = makeCleanUp(4, [](GameModeCookieCleanUp& m) { m.m_prefabBurn = Res<Template>(); });
    // The error is already there before the game starts, so it comes from creation and not from
    // the first row that needs the template.
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("GameModeCookieCleanUp.m_prefabBurn")) << errors[0];
    mode.buttonStartGame();
    frames(3);
    const auto all = cookies(mode);
    // Three frames at the start speed of 1 travel far less than two units, so only the first row
    // is there: four slots less the burned one.
    EXPECT_EQ(3u, all.size());
    for (auto* cookie : all)
        EXPECT_EQ(CookieType::NoBurn, cookie->m_eType);
}

// Nobody taps: every burned cookie reaches the end of the scene's belt, costs its points and holds
// the belt near its start speed, and the cookies that reached the end are gone.
TEST_F(CookieCleanUpTest, TheRealSceneTakesEveryCookieAtTheEndOfTheBelt) {
    FileScenes scenes(world.service<Resources>());
    ASSERT_TRUE(scenes.build(world, "game_cookiecleanup"));
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* mode = GameMode::current<GameModeCookieCleanUp>();
    ASSERT_NE(nullptr, mode);
    startThroughMenu(*mode);
    run(20.0);
    const int rows = mode->m_iPrevious;
    EXPECT_GT(rows, 15);
    const std::size_t onBelt = cookies(*mode).size();
    // More than 15 rows of four are at least 64 cookies, so staying within 32 shows that cookies
    // do leave at the end.
    EXPECT_LE(onBelt, 4u * 8u); // the rows between the oven and the tin, no more
    // Growth and the misses pull against each other, so the speed hovers just above its lowest
    // value.
    EXPECT_LT(mode->m_fSpeed, 1.2f * mode->m_fStartSpeed);
    // Without taps no points are won, and the penalties cannot take the score below 0.
    EXPECT_EQ(0, mode->iScore());
}

// --- ProductionLine ---------------------------------------------------------------------------

class ProductionLineTest : public CookieCleanUpTest {
protected:
    // A line at x = 2 with a segment, a reel 0.5 below and a frame piece as its children.
    ProductionLine& makeLine(int width) {
        // Created without coming to life, so that onCreate, which measures the reel and clones the
        // parts, runs only at bringToLife, when every field is set.
        auto& object = world.createObject("Line", nullptr, false);
        object.transform().setPosition({2, 0, 0});
        auto& segment = world.createObject("Segment", &object.transform(), false);
        auto& reel = world.createObject("Reel", &object.transform(), false);
        // The local height of 0.5 below the line becomes the reel radius, which makes the
        // perimeter 2 * pi * 0.5, about 3.14.
        reel.transform().setLocalPosition({0, -0.5f, 0});
        auto& frame = world.createObject("Frame", &object.transform(), false);
        auto& line = object.addComponent<ProductionLine>();
        line.m_iWidth = width;
        line.m_transLine = &segment.transform();
        line.m_transReel = &reel.transform();
        line.m_transFrame = &frame.transform();
        world.bringToLife(object);
        return line;
    }
    // Takes off the line's own x of 2, so the expected places are counted from the central
    // segment.
    static std::vector<float> xs(const std::vector<Ref<Transform>>& parts) {
        std::vector<float> out;
        for (auto& p : parts)
            out.push_back(p->position().x - 2.0f);
        return out;
    }
};

TEST_F(ProductionLineTest, PartsAreBuiltOneSegmentLengthApartWithOneMoreSegmentOnTheRight) {
    struct Case {
        int width;
        std::vector<float> reels, lines;
    };
    // Width 5 gives two parts on each side: reels from -18 to 18, and one more segment at 9 * 3 =
    // 27. Width 1 has no sides, yet still gets its extra segment at 9.
    const Case cases[] = {
        {3, {-9, 0, 9}, {-9, 0, 9, 18}},
        {5, {-18, -9, 0, 9, 18}, {-18, -9, 0, 9, 18, 27}},
        {1, {0}, {0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto& line = makeLine(c.width);
        EXPECT_FLOAT_EQ(0.5f, line.m_fReelRadius);
        EXPECT_NEAR(3.1415927f, line.m_fReelPerimeter, 1e-5f);
        EXPECT_EQ(c.width / 2, line.m_iSide);
        // Compared in list order, so the parts must also be stored from left to right.
        EXPECT_EQ(c.reels, xs(line.m_liTransReels));
        EXPECT_EQ(c.lines, xs(line.m_liTransLines));
        clearScene();
    }
}

TEST_F(ProductionLineTest, SegmentsSlideLeftComeRoundAndStayOneLengthApartReelsTurnWithThem) {
    auto& line = makeLine(3);
    float travelled = 0.0f;
    for (int i = 0; i < 400; ++i) {
        // Steps run from 0.37 to 0.67 and add up to about 208 units, nearly six rounds of the four
        // segments' 36 units, so each segment comes round several times.
        const float d = 0.37f + 0.05f * static_cast<float>(i % 7); // uneven steps, as frames are
        line.move(d);
        travelled += d;
    }
    std::vector<float> at = xs(line.m_liTransLines);
    // Coming round changes which segment is leftmost, so the places are sorted before neighbours
    // are compared.
    std::sort(at.begin(), at.end());
    // One and a half lengths left of the centre is as far as a segment may get before it has to
    // come round.
    EXPECT_GE(at.front(), -13.5f);
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(9.0f, at[i] - at[i - 1], 1e-3f);
    // Every segment has come round by whole belt lengths only.
    EXPECT_NEAR(0.0f, std::remainder(at.front() + travelled, 9.0f), 1e-2f);
    const float turned = travelled / line.m_fReelPerimeter * 360.0f;
    // Whole turns are dropped, as they do not change the rotation and a large angle would cost
    // precision.
    const glm::quat expected = angleAxis(std::fmod(turned, 360.0f), {0, 0, 1});
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared; 1 means equal.
    for (auto& reel : line.m_liTransReels)
        EXPECT_NEAR(1.0f, std::abs(glm::dot(expected, reel->rotation())), 1e-3f);
}

} // namespace
} // namespace yb
