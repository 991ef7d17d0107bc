// The sawing rules on a small clearing built in code: only held strokes count, the cut comes at
// the cutting distance exactly once, a new tree grows a second later, and the sawdust and the
// rasps follow the saw's direction.
#include "minigames/saw/register.h"
#include "minigames/saw/saw.h"
#include "support/game_scene_test.h"

#include "engine/audio/source.h"

#include <fmt/format.h>

#include <cmath>

namespace yb::test {
namespace {

// A clip of ten seconds at one level: mixing one frame tells which clips are sounding.
Res<AudioClip> levelClip(float level) {
    const std::vector<float> samples(48000 * 10, level);
    return Res<AudioClip>(std::make_shared<AudioClip>(1, 48000, samples));
}

class SawTest : public GameSceneTest {
protected:
    static constexpr float kLeftLevel = 0.01f, kRightLevel = 0.1f;
    // The pointer is projected at the saw's distance from the camera, a little farther off the
    // middle: positions land within this many units.
    static constexpr float kNear = 0.02f;

    static void SetUpTestSuite() {
        GameSceneTest::SetUpTestSuite();
        registerPhysicsComponents();
        registerSawComponents();
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        build();
    }

    // A tree of half a second's appearance and disappearance, kinematic on the ground.
    Res<Template> makeTree() {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Fir");
        auto& body = tpl->root->addComponent<Rigidbody>();
        body.setKinematic(true);
        tpl->root->addComponent<BoxCollider>().setCenter({0.0f, 1.5f, 0.0f});
        auto& tree = tpl->root->addComponent<SpawnableTree>();
        tree.m_fDelay = 0.5f;
        tree.m_bDestroyAfterDespawn = true;
        return Res<Template>(tpl);
    }
    // The camera in front of a stroke from x = -1 to 1 at height 0.5, 64 pixels to a unit there;
    // two strokes cut a tree; the first tree stands at (0, 0, 0.5).
    void build() {
        cam = &makeCamera({0.0f, 0.5f, -360.0f / 64.0f / std::tan(30.0f * 0.017453292f)});
        auto tree = makeTree();
        auto& first = world.instantiate(*tree->root);
        first.transform().setPosition({0.0f, 0.0f, 0.5f});
        mode = &makeGame<GameModeSaw>(45.0f, GameKey::Saw, [&](GameModeSaw& m) {
            m.m_spawnableTreePrefab = tree;
            m.m_spawnableTreeInstance = first.getComponent<SpawnableTree>();
        });
        auto& object = world.createObject("Saw", nullptr, false);
        object.transform().setPosition({0.0f, 0.5f, 0.0f});
        audio = &object.addComponent<AudioSource>();
        auto& left = world.createObject("Dust Left", &object.transform(), false).addComponent<ParticleSystem>();
        auto& right = world.createObject("Dust Right", &object.transform(), false).addComponent<ParticleSystem>();
        saw = &object.addComponent<Saw>();
        saw->m_gameModeSaw = mode;
        saw->m_iSteps = 2;
        saw->m_v3LeftPos = {-1.0f, 0.5f, 0.0f};
        saw->m_v3RightPos = {1.0f, 0.5f, 0.0f};
        saw->m_cam = cam;
        saw->m_audioSource = audio;
        saw->m_audioClipLeft = levelClip(kLeftLevel);
        saw->m_audioClipRight = levelClip(kRightLevel);
        saw->m_particleLeft = &left;
        saw->m_particleRight = &right;
        world.bringToLife(object);
    }
    void start() { startThroughMenu(*mode); }
    // A tree that no test saws through.
    void neverCut() { saw->m_fDistanceToCover = 1000.0f; }
    void press(float x) { pointer(x, &Input::onPointerDown); }
    void moveTo(float x) { pointer(x, &Input::onPointerMove); }
    void release(float x) { pointer(x, &Input::onPointerUp); }
    void pointer(float x, void (Input::*event)(glm::vec2)) {
        auto& input = world.service<Input>();
        input.beginFrame();
        (input.*event)(pixelAt(x));
        world.frame(1.0f / 60.0f);
    }
    glm::vec2 pixelAt(float x) const { return glm::vec2(cam->worldToScreenPoint({x, 0.5f, 0.0f})); }
    // Down at x0, then one frame at each further x, then up.
    void stroke(const std::vector<float>& xs) {
        std::vector<glm::vec2> path;
        for (float x : xs)
            path.push_back(pixelAt(x));
        gesture(path);
    }
    // How many rasps of each kind sound now (each clip is long and at its own level).
    std::pair<int, int> rasps() {
        float out[2] = {0, 0};
        world.service<AudioListener>().mixer()->mix(out, 1);
        const int right = static_cast<int>(std::floor(out[0] / kRightLevel + 0.05f));
        const int left = static_cast<int>(std::lround((out[0] - right * kRightLevel) / kLeftLevel));
        return {left, right};
    }
    SpawnableTree* tree() const { return mode->m_spawnableTreeInstance.get(); }

    Camera* cam = nullptr;
    GameModeSaw* mode = nullptr;
    Saw* saw = nullptr;
    AudioSource* audio = nullptr;
};

TEST_F(SawTest, OnlyHeldStrokesCountAndANewPressCountsTheJump) {
    neverCut();
    start();
    // The press itself moves nothing; then 0 -> -1 -> 1 -> 0.5.
    stroke({0.0f, -1.0f, 1.0f, 0.5f});
    EXPECT_NEAR(3.5f, saw->m_fDistanceCovered, kNear);
    EXPECT_NEAR(0.5f, saw->transform().position().x, kNear);
    // Beyond the stroke's end the saw stops at it.
    stroke({0.5f, 3.0f});
    EXPECT_NEAR(4.0f, saw->m_fDistanceCovered, kNear);
    EXPECT_NEAR(1.0f, saw->transform().position().x, kNear);
    // The pointer moving without a press counts nothing; a new press far away counts the jump.
    moveTo(-1.0f);
    EXPECT_NEAR(4.0f, saw->m_fDistanceCovered, kNear);
    stroke({-1.0f, -1.0f});
    EXPECT_NEAR(6.0f, saw->m_fDistanceCovered, kNear);
}

TEST_F(SawTest, TheTreeIsCutOnceAtTheCuttingDistanceAndANewOneGrowsASecondLater) {
    start();
    SpawnableTree* first = tree();
    stroke({0.0f, -1.0f, 1.0f}); // 3 of 4
    press(1.0f);
    moveTo(-1.0f); // 5 of 4: the cut comes in the frame after
    EXPECT_EQ(0, mode->iScore());
    moveTo(-1.0f);
    EXPECT_EQ(10, mode->iScore());
    EXPECT_FALSE(first->m_rigidTarget->isKinematic());
    EXPECT_FALSE(mode->bCanSaw());
    release(-1.0f);
    stroke({-1.0f, 1.0f, -1.0f, 1.0f, -1.0f}); // does not count
    EXPECT_EQ(10, mode->iScore());
    EXPECT_EQ(0.0f, saw->m_fProgress);

    run(0.9 - 7.0 / 60.0);
    EXPECT_EQ(first, tree()); // still lying there
    run(0.2);                 // a second after the cut: it goes, in half a second of real time
    EXPECT_EQ(first, tree());
    run(0.5);
    ASSERT_NE(nullptr, tree());
    EXPECT_NE(first, tree());
    EXPECT_TRUE(tree()->m_rigidTarget->isKinematic());
    EXPECT_FALSE(mode->bCanSaw()); // growing
    EXPECT_EQ(glm::vec3(0.0f, 0.0f, 0.5f), tree()->object().transform().position());
    run(0.5);
    EXPECT_TRUE(mode->bCanSaw());
    stroke({0.0f, -1.0f, 1.0f, -1.0f, 1.0f});
    EXPECT_EQ(20, mode->iScore());
}

TEST_F(SawTest, SawdustFliesBehindTheSawAndARaspSoundsOnEveryTurn) {
    struct Step {
        const char* name;
        float x;
        float left, right; // particle rates
        int leftRasps, rightRasps;
    };
    const Step steps[] = {
        {"half a stroke right", 1.0f, 25.0f, 0.0f, 0, 0},
        {"held still", 1.0f, 0.0f, 0.0f, 0, 0},
        {"a full stroke left within one frame: a turn", -1.0f, 0.0f, 50.0f, 0, 1},
        {"back right: a turn", -0.5f, 12.5f, 0.0f, 1, 1},
        {"on to the right", 0.0f, 12.5f, 0.0f, 1, 1},
        {"left again", -1.0f, 0.0f, 25.0f, 1, 2},
    };
    neverCut();
    start();
    press(0.0f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        moveTo(s.x);
        EXPECT_NEAR(s.left, saw->m_particleLeft->rateOverTime, 50.0f * kNear);
        EXPECT_NEAR(s.right, saw->m_particleRight->rateOverTime, 50.0f * kNear);
        EXPECT_EQ(std::make_pair(s.leftRasps, s.rightRasps), rasps());
    }
    release(-1.0f);
    EXPECT_EQ(0.0f, saw->m_particleLeft->rateOverTime);
    EXPECT_EQ(0.0f, saw->m_particleRight->rateOverTime);
}

TEST_F(SawTest, NothingMovesOrCountsBeforeTheStartWhilePausedOrAfterTheEnd) {
    const glm::vec3 parked = saw->transform().position();
    stroke({0.0f, 1.0f, -1.0f});
    EXPECT_EQ(parked, saw->transform().position());
    start();
    mode->togglePause();
    stroke({0.0f, 1.0f, -1.0f});
    mode->togglePause();
    mode->finishGame();
    stroke({0.0f, 1.0f, -1.0f});
    EXPECT_EQ(parked, saw->transform().position());
    EXPECT_EQ(0.0f, saw->m_fDistanceCovered);
    EXPECT_EQ(std::make_pair(0, 0), rasps());
}

TEST_F(SawTest, BadSceneValuesAreErrorsAndNeverCutNonsense) {
    errors.clear();
    auto& object = world.createObject("Blunt", nullptr, false);
    auto& blunt = object.addComponent<Saw>();
    blunt.m_gameModeSaw = mode;
    blunt.m_cam = cam;
    blunt.m_v3LeftPos = blunt.m_v3RightPos = {1.0f, 0.5f, 0.0f};
    world.bringToLife(object);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Blunt: Saw: the stroke ends must differ and m_iSteps must be above 0", errors[0]);
    start();
    stroke({0.0f, 1.0f});
    frame();
    EXPECT_TRUE(std::isfinite(blunt.transform().position().x));
    EXPECT_EQ(0, mode->iScore());

    // A game without its first tree grows one where the scene says; without a template, none.
    errors.clear();
    auto& lone = makeGame<GameModeSaw>(45.0f, GameKey::Saw, [](GameModeSaw& m) { m.m_v3SpawnPos = {2, 0, 0}; });
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Game: GameModeSaw.m_spawnableTreePrefab: no template with a SpawnableTree", errors[0]);
    EXPECT_EQ("Game: GameModeSaw.m_spawnableTreeInstance: no tree standing at the start", errors[1]);
    EXPECT_FALSE(lone.m_spawnableTreeInstance);
    lone.finishTree(); // nothing to fell: no crash
}

TEST_F(SawTest, AGameWithoutItsFirstTreeGrowsOneAtTheSpawnPlace) {
    auto tpl = mode->m_spawnableTreePrefab;
    errors.clear();
    auto& lone = makeGame<GameModeSaw>(45.0f, GameKey::Saw, [&](GameModeSaw& m) {
        m.m_spawnableTreePrefab = tpl;
        m.m_v3SpawnPos = {2, 0, 0};
    });
    ASSERT_EQ(1u, errors.size());
    ASSERT_TRUE(lone.m_spawnableTreeInstance);
    EXPECT_EQ(glm::vec3(2, 0, 0), lone.m_spawnableTreeInstance->object().transform().position());
}

} // namespace
} // namespace yb::test
