// The rules of Drop on small scenes built in code: the catcher's run at constant speed and its
// progress, the load that scores at the end and is forgotten, the jump back, and the crane's hook
// that lets a present fall on a tap and takes a new one after its pause.
#include "support/game_scene_test.h"

#include "engine/physics.h"
#include "minigames/drop/drop.h"
#include "minigames/drop/register.h"

#include <fmt/format.h>

namespace yb::test {
namespace {

class DropTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        GameSceneTest::SetUpTestSuite();
        registerDropComponents();
    }

    GameModeDrop& makeDrop() {
        auto& mode = makeGame<GameModeDrop>(45.0f, GameKey::Drop);
        if (SceneObject* panel = world.find("Ingame Menu/Panel Start")) panel->setActive(false);
        return mode;
    }
    // A kinematic catcher with a floor and a trigger volume above it, 3 wide and 2 high.
    Catcher& makeCatcher(glm::vec3 start, glm::vec3 end, float speed) {
        auto& object = world.createObject("Sleigh", nullptr, false);
        object.addComponent<Rigidbody>().setKinematic(true);
        auto& volume = object.addComponent<BoxCollider>();
        volume.setTrigger(true);
        volume.setCenter({0, 1.1f, 0});
        volume.setSize({3, 2, 1});
        auto& floor = world.createObject("Floor", &object.transform(), false);
        floor.addComponent<BoxCollider>().setSize({3, 0.2f, 1});
        auto& catcher = object.addComponent<Catcher>();
        catcher.m_v3Start = start;
        catcher.m_v3End = end;
        catcher.m_fSpeed = speed;
        world.bringToLife(object);
        return catcher;
    }
    // A present of `value` points: a unit box body that may only slide and turn in the x/y plane.
    Res<Template> presentTemplate(int value = 2) {
        auto tpl = std::make_shared<Template>();
        tpl->root = world.createPrototype("Present");
        auto& body = tpl->root->addComponent<Rigidbody>();
        body.setConstraints(Constraints::planar());
        tpl->root->addComponent<BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
        tpl->root->addComponent<Droppable>().iValue = value;
        return Res<Template>(tpl);
    }
    Droppable& dropAt(glm::vec3 at, int value = 2) {
        SceneObject* present = world.instantiate(*presentTemplate(value));
        present->transform().setPosition(at);
        return *present->getComponent<Droppable>();
    }
};

TEST_F(DropTest, TheGameModeIsTheCurrentOne) {
    auto& mode = makeDrop();
    EXPECT_EQ(&mode, GameMode::current<GameModeDrop>());
}

// Progress runs from 0 at the start to 1 at the end on each axis, clamped; an axis on which start
// and end agree counts as arrived.
TEST_F(DropTest, ProgressIsMeasuredPerAxisAndClamped) {
    struct Case {
        glm::vec3 start, end, at, progress;
    };
    const Case cases[] = {
        {{15, 0, 0}, {-15, 0, 0}, {15, 0, 0}, {0, 1, 1}},
        {{15, 0, 0}, {-15, 0, 0}, {0, 0, 0}, {0.5f, 1, 1}},
        {{15, 0, 0}, {-15, 0, 0}, {-20, 3, 0}, {1, 1, 1}},
        {{15, 0, 0}, {-15, 0, 0}, {20, 0, 0}, {0, 1, 1}},
        {{0, 0, 0}, {4, 2, 0}, {2, 1.5f, 0}, {0.5f, 0.75f, 1}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
    };
    makeDrop();
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("at {} {} {}", c.at.x, c.at.y, c.at.z));
        auto& catcher = makeCatcher(c.start, c.end, 0.0f);
        catcher.transform().setPosition(c.at);
        const glm::vec3 p = catcher.v3Progress();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(c.progress[a], p[a], 1e-5f) << "axis " << a;
        EXPECT_FALSE(glm::any(glm::isnan(catcher.m_v3Direction)));
        world.destroy(catcher.object());
        frame();
    }
}

// m_fSpeed units each physics step, whatever the frame rate; no steps while the game is frozen.
TEST_F(DropTest, TheCatcherRunsAtItsSpeedOnlyWhileTheGameRuns) {
    auto& mode = makeDrop();
    auto& catcher = makeCatcher({15, 0, 0}, {-15, 0, 0}, 0.1f);
    EXPECT_EQ(glm::vec3(15, 0, 0), catcher.transform().position());
    EXPECT_EQ(glm::vec3(-1, 0, 0), catcher.m_v3Direction);
    run(2.0); // before the start
    EXPECT_FLOAT_EQ(15.0f, catcher.transform().position().x);
    mode.buttonStartGame();
    run(1.0); // 50 physics steps
    EXPECT_NEAR(10.0f, catcher.transform().position().x, 1e-3f);
    EXPECT_NEAR(1.0f / 6.0f, catcher.m_v3Lerp.x, 1e-4f);
    mode.togglePause();
    run(2.0);
    EXPECT_NEAR(10.0f, catcher.transform().position().x, 1e-3f);
}

TEST_F(DropTest, ACatcherWithoutSpeedNeverArrives) {
    auto& mode = makeDrop();
    auto& catcher = makeCatcher({15, 0, 0}, {-15, 0, 0}, 0.0f);
    Droppable& present = dropAt({15, 1, 0});
    mode.buttonStartGame();
    run(5.0);
    EXPECT_EQ(std::vector<Ref<Droppable>>{&present}, catcher.m_liDroppable);
    EXPECT_EQ(0, mode.iScore());
    EXPECT_FLOAT_EQ(0.0f, catcher.m_v3Lerp.x);
}

// At the end every droppable still listed scores its value once per entry; the list is cleared
// and the catcher stands at the start again in the same frame; the presents stay where they were.
TEST_F(DropTest, AtTheEndTheLoadScoresIsForgottenAndTheCatcherJumpsBack) {
    struct Case {
        const char* name;
        std::vector<int> values;
        int entries; // each droppable enters this often
        int leaves;  // and leaves this often before the end
        int score;
    };
    const Case cases[] = {
        {"two of value 2", {2, 2}, 1, 0, 4},
        {"values 2 and 5", {2, 5}, 1, 0, 7},
        {"fell out before the end", {2}, 1, 1, 0},
        {"entered twice without leaving", {2}, 2, 0, 4},
        {"entered twice, left once", {2}, 2, 1, 2},
        {"empty", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScene();
        auto& mode = makeDrop();
        auto& catcher = makeCatcher({1, 0, 0}, {-1, 0, 0}, 0.0f);
        auto& volume = *catcher.object().getComponent<BoxCollider>();
        std::vector<Droppable*> load;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Droppable& d = dropAt({20.0f + 5.0f * static_cast<float>(i), 0, 0}, c.values[i]); // outside
            for (int k = 0; k < c.entries; ++k)
                d.onTriggerEnter(volume);
            for (int k = 0; k < c.leaves; ++k)
                d.onTriggerLeave(volume);
            load.push_back(&d);
        }
        mode.buttonStartGame();
        frame();
        EXPECT_EQ(0, mode.iScore()); // not there yet
        catcher.transform().setPosition({-1, 0, 0});
        frame();
        EXPECT_EQ(c.score, mode.iScore());
        EXPECT_TRUE(catcher.m_liDroppable.empty());
        EXPECT_EQ(glm::vec3(1, 0, 0), catcher.transform().position());
        EXPECT_EQ(glm::vec3(1, 1, 1), catcher.m_v3Lerp); // measured before the jump
        for (Droppable* d : load)
            EXPECT_TRUE(Ref<Droppable>(d)) << "the catcher destroyed a present";
        frame();
        EXPECT_EQ(c.score, mode.iScore()); // once
    }
}

// The whole way through the physics: presents dropped into the moving catcher ride along on its
// floor and score at the end; one dropped beside it scores nothing.
TEST_F(DropTest, PresentsLyingInTheMovingCatcherRideAlongAndScoreAtTheEnd) {
    auto& mode = makeDrop();
    auto& catcher = makeCatcher({4, 0, 0}, {-4, 0, 0}, 0.04f); // 2 units a second
    mode.buttonStartGame();
    Droppable& inside = dropAt({3.7f, 1.5f, 0});
    Droppable& other = dropAt({2.8f, 1.5f, 0}, 5);
    dropAt({-1, 1.5f, 0}); // falls where the catcher is not yet
    run(1.0);
    EXPECT_EQ(2u, catcher.m_liDroppable.size());
    EXPECT_LT(inside.transform().position().x, 3.0f); // carried along
    run(3.2); // the catcher arrives after 4 s
    EXPECT_EQ(7, mode.iScore());
    EXPECT_TRUE(catcher.m_liDroppable.empty());
    EXPECT_NEAR(-4.0f, other.transform().position().x, 1.0f); // left at the end
}

TEST_F(DropTest, AHookLetsItsPresentFallOnATapAndTakesTheNextAfterItsPause) {
    auto& mode = makeDrop();
    Camera& cam = makeCamera({0, 0, -10}, 5.0f);
    auto& hookObject = world.createObject("Hook", nullptr, false);
    hookObject.setLayer(11);
    hookObject.transform().setPosition({1, 3, 0});
    auto& area = hookObject.addComponent<BoxCollider>();
    area.setTrigger(true);
    area.setSize({2, 2, 1});
    auto& hook = hookObject.addComponent<DropHook>();
    hook.m_prefab = presentTemplate();
    hook.m_fReloadTime = 1.0f;
    world.bringToLife(hookObject);
    auto& toucher = world.createObject("Toucher").addComponent<TriggerOnTouch>();
    toucher.m_cam = &cam;
    toucher.m_layerMask = 1 << 11;

    Ref<Rigidbody> first = hook.m_rigidHanging;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isKinematic());
    EXPECT_EQ(glm::vec3(1, 3, 0), first->transform().position());
    tapWorld(cam, {1, 3, 0}); // before the start
    EXPECT_EQ(first, hook.m_rigidHanging);

    mode.buttonStartGame();
    run(0.5);
    EXPECT_EQ(glm::vec3(1, 3, 0), first->transform().position()); // hanging still
    tapWorld(cam, {-3, 3, 0}); // beside the hook
    EXPECT_EQ(first, hook.m_rigidHanging);
    tapWorld(cam, {1.5f, 2.5f, 0});
    EXPECT_FALSE(hook.m_rigidHanging);
    EXPECT_FALSE(first->isKinematic());
    run(0.5);
    EXPECT_LT(first->transform().position().y, 2.0f); // falling
    hook.trigger(); // while reloading
    run(0.6);
    ASSERT_TRUE(hook.m_rigidHanging);
    EXPECT_NE(first, hook.m_rigidHanging);
    mode.togglePause();
    hook.trigger(); // while paused
    EXPECT_TRUE(hook.m_rigidHanging);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A present that leaves play goes back to the hook that hung it; the load forgets it, so that
// once it hangs again it scores nothing when the catcher arrives. Each time it hangs it takes the
// next colour of its cycle, as a new present would, and the presents made ahead take none.
TEST_F(DropTest, APresentThatLeavesPlayLeavesTheLoadAndHangsAgainLikeNew) {
    auto& mode = makeDrop();
    auto& catcher = makeCatcher({1, 0, 0}, {-1, 0, 0}, 0.0f);
    auto& hookObject = world.createObject("Hook", nullptr, false);
    hookObject.transform().setPosition({10, 3, 0});
    auto& hook = hookObject.addComponent<DropHook>();
    hook.m_prefab = presentTemplate();
    auto& cycle = hook.m_prefab->root->addComponent<ColorCycle>();
    const Color red{0.8f, 0.1f, 0.2f, 1}, green{0.1f, 0.5f, 0.3f, 1}, gold{0.9f, 0.7f, 0.2f, 1};
    cycle.m_arColors = {red, green, gold};
    cycle.m_arRenderers = {&hook.m_prefab->root->addComponent<MeshRenderer>()};
    ColorCycle::s_iNext = 0;
    hook.m_fReloadTime = 0.5f;
    world.bringToLife(hookObject);
    auto colour = [&] { return hook.m_rigidHanging->object().getComponent<MeshRenderer>()->material->color(); };
    EXPECT_EQ(red, colour());
    auto& drain = world.createObject("Drain").addComponent<DropDrain>();
    mode.buttonStartGame();

    Ref<Rigidbody> present = hook.m_rigidHanging;
    ASSERT_TRUE(present);
    auto& droppable = *present->object().getComponent<Droppable>();
    hook.trigger();
    droppable.onTriggerEnter(*catcher.object().getComponent<BoxCollider>());
    droppable.iValue = 7;
    drain.onTriggerEnter(*present->object().getComponent<BoxCollider>());
    frame();
    EXPECT_FALSE(present->object().activeInHierarchy());

    run(0.6); // the hook hangs the next
    while (hook.m_rigidHanging != present) {
        ASSERT_TRUE(hook.m_rigidHanging);
        hook.trigger();
        drain.onTriggerEnter(*hook.m_rigidHanging->object().getComponent<BoxCollider>());
        run(0.6);
    }
    EXPECT_TRUE(present->isKinematic());
    EXPECT_EQ(green, colour());
    EXPECT_EQ(glm::vec3(10, 3, 0), present->transform().position());
    EXPECT_EQ(2, droppable.iValue);
    catcher.transform().setPosition({-1, 0, 0});
    frame();
    EXPECT_EQ(0, mode.iScore());
}

TEST_F(DropTest, MissingPartsAreNamedAndNothingBreaks) {
    auto& mode = makeDrop();
    auto& object = world.createObject("Bare Sleigh", nullptr, false);
    object.addComponent<Catcher>().m_fSpeed = 1.0f;
    auto& hook = world.createObject("Empty Hook", nullptr, false);
    hook.addComponent<DropHook>();
    world.bringToLife(object);
    world.bringToLife(hook);
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("Bare Sleigh: Catcher")) << errors[0];
    EXPECT_NE(std::string::npos, errors[1].find("Empty Hook: DropHook.m_prefab")) << errors[1];
    mode.buttonStartGame();
    hook.getComponent<DropHook>()->trigger();
    run(1.0);
    EXPECT_EQ(GameState::Running, mode.eGameMode());
}

// The real scene for a whole round, every hook tapped once a second: it loads without an error
// line, presents are delivered and missed, and every one that left play has been removed.
TEST_F(DropTest, TheSceneRemovesEveryPresentThatLeavesPlay) {
    auto* mode = loadGameScene<GameModeDrop>("game_drop");
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(nullptr, mode);
    startThroughMenu(*mode);
    const Camera* cam = Camera::mainCamera(world);
    ASSERT_NE(nullptr, cam);
    std::size_t most = 0;
    for (int tick = 0; mode->eGameMode() == GameState::Running; ++tick) {
        const char* hooks[] = {"Crane/Hook Right", "Crane/Hook Middle", "Crane/Hook Left"};
        if (tick % 20 == 0) tapWorld(*cam, world.find(hooks[tick / 20 % 3])->transform().position());
        else frame();
        std::size_t n = 0;
        for (auto& root : world.roots())
            n += root->getComponent<Droppable>() ? 1 : 0;
        most = std::max(most, n);
    }
    EXPECT_GT(mode->iScore(), 0);
    EXPECT_LE(most, 12u); // three hanging, a few falling, a few riding
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace yb::test
