/*
 * Runs timed appearances and disappearances, the cloning of templates, pools and a spawner that
 * refills after a pause, all in a world stepped by hand in frames of 1/16 s. The components read
 * their fields when they become active, so the fixtures switch an object off, fill in the fields
 * and only then switch it on. Callbacks write words into a list, which lets a test check their
 * order and that each ran once. Spawnable transitions count real time, while the spawner's pause
 * counts game time.
 */
#include "toolkit/spawning.h"

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// Frames of an exact binary length, so that real-time sums hit the lengths without rounding.
constexpr float kDt = 1.0f / 16;

void frames(World& w, float seconds) {
    // Rounds to the nearest whole number of frames: 0.25 s gives 4 and 0.4375 s gives 7.
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
        w.frame(kDt);
}

TweenScale& tween(SceneObject& on, float duration) {
    auto& t = on.addComponent<TweenScale>();
    t.m_fDuration = duration;
    // Switched off so that it does not play until something starts it.
    t.setEnabled(false);
    return t;
}

// A spawnable on its own object that shows and hides a separate, initially hidden target
// ("gift"), built inactive so its fields are set before its creation step.
struct Show {
    // The order of these members matters: prepare() runs while s is being initialized and uses
    // holder, which in turn needs the world.
    World w;
    SceneObject& holder = w.createObject("holder");
    SceneObject& gift = w.createObject("gift");
    Spawnable& s;
    std::vector<std::string> calls;

    Show(std::vector<float> appear, std::vector<float> disappear, float sceneDelay = 0, float sceneDespawn = 0)
        : s(prepare()) {
        for (float d : appear) s.m_arTweens.emplace_back(&tween(gift, d));
        for (float d : disappear) s.m_arTweensDespawn.emplace_back(&tween(gift, d));
        s.m_fDelay = sceneDelay;
        s.m_fDelayDespawn = sceneDespawn;
        s.m_goTarget = &gift;
        // Switching the holder on runs the creation step, which works out the lengths from the
        // tweens and delays set above. Anything set later would not be counted.
        holder.setActive(true);
        gift.setActive(false);
    }
    Spawnable& prepare() {
        holder.setActive(false);
        return holder.addComponent<Spawnable>();
    }
    Spawnable::SpawnCallback note(std::string what) {
        // The callback keeps a pointer to this Show, so the Show has to outlive any transition
        // still running.
        return [this, what] { calls.push_back(what); };
    }
};

TEST(Spawnable, LengthsComeFromTheTweens) {
    struct Case {
        std::vector<float> appear, disappear;
        float sceneDelay, sceneDespawn, delay, despawn;
    };
    // The appearance lasts as long as the longest of its tweens and the scene's delay; the
    // disappearance as long as its own longest tween, but at least as long as the appearance. In
    // the third row the delay of 1 beats the tween of 0.2 and also lifts the disappearance from
    // 0.1 to 1.
    const Case cases[] = {
        {{0.3f, 0.5f}, {}, 0, 2, 0.5f, 0.5f},      // the scene's despawn length is not taken
        {{0.3f}, {1.2f, 0.4f}, 0, 0, 0.3f, 1.2f},  // a longer disappearance
        {{0.2f}, {0.1f}, 1, 5, 1, 1},              // never shorter than the appearance
        {{}, {}, 0.75f, 3, 0.75f, 0.75f},          // no tweens: the scene's appearance length
    };
    for (const Case& c : cases) {
        Show show(c.appear, c.disappear, c.sceneDelay, c.sceneDespawn);
        EXPECT_FLOAT_EQ(c.delay, show.s.m_fDelay) << "appear " << c.appear.size() << " disappear " << c.disappear.size();
        EXPECT_FLOAT_EQ(c.despawn, show.s.m_fDelayDespawn);
        EXPECT_EQ(&show.gift, show.s.m_goTarget.get());
    }
}

TEST(Spawnable, AnEmptyTargetBecomesItsOwnObject) {
    World w;
    // The object is active, so the creation step has already run when addComponent() returns.
    auto& s = w.createObject("snowflake").addComponent<Spawnable>();
    EXPECT_EQ(&s.object(), s.m_goTarget.get());
}

TEST(Spawnable, AppearingAndDisappearingPlayTheShow) {
    for (bool ownDespawnTweens : {false, true}) {
        Show show({0.25f}, ownDespawnTweens ? std::vector<float>{0.5f} : std::vector<float>{});
        auto& spawnFx = show.holder.addComponent<ParticleSystem>();
        auto& despawnFx = show.holder.addComponent<ParticleSystem>();
        // Both effects are stopped first, so that isPlaying() later shows what the transition
        // started.
        spawnFx.stop();
        despawnFx.stop();
        show.s.m_particleSystemSpawn = &spawnFx;
        show.s.m_particleSystemDespawn = &despawnFx;
        // Without despawn tweens this same tween serves both ways, so its direction tells which
        // transition is running.
        Tween& appear = *show.s.m_arTweens[0];

        show.s.spawn(nullptr);
        EXPECT_TRUE(show.gift.activeSelf());
        EXPECT_TRUE(spawnFx.isPlaying());
        EXPECT_FALSE(despawnFx.isPlaying());
        EXPECT_TRUE(appear.enabled());
        EXPECT_TRUE(appear.isForward());
        frames(show.w, 0.25f);

        show.s.despawn(false, nullptr);
        EXPECT_TRUE(despawnFx.isPlaying());
        EXPECT_TRUE(show.gift.activeSelf()) << "the target stays until the end";
        if (ownDespawnTweens) {
            Tween& disappear = *show.s.m_arTweensDespawn[0];
            EXPECT_TRUE(disappear.enabled());
            EXPECT_TRUE(disappear.isForward());
        } else {
            EXPECT_FALSE(appear.isForward()) << "without its own tweens the appearance runs backwards";
        }
        // This length is 0.25 s when the appearance runs backwards and 0.5 s with the separate
        // tween.
        frames(show.w, show.s.m_fDelayDespawn);
        EXPECT_FALSE(show.gift.activeSelf());
        EXPECT_FALSE(show.gift.isDestroyed());
    }
}

TEST(Spawnable, ZeroLengthDisappearanceEndsWithinTheCall) {
    World w;
    auto& s = w.createObject("bauble").addComponent<Spawnable>();
    // The reference turns empty once the object is destroyed, so it can still be asked after the
    // call, when s can no longer be used.
    Ref<SceneObject> target(&s.object());
    bool called = false;
    // No tweens and no delay give a length of 0, so the callback runs before despawn() returns and
    // no frame is needed.
    s.despawn(true, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(target) << "the target's destruction was requested (outside a frame: done)";
}

TEST(Spawnable, DisappearingWhenHiddenKeepsTheCallbackForTheNextTransition) {
    Show show({0.25f}, {});
    // Set to true to show that despawn(false, ...) overwrites the flag even when there is nothing
    // to hide.
    show.s.m_bDestroyAfterDespawn = true;
    show.s.despawn(false, show.note("despawned"));
    EXPECT_FALSE(show.s.m_bDestroyAfterDespawn);
    EXPECT_FALSE(show.gift.activeSelf());
    // A full second is four times the transition's length, so the callback is really waiting and
    // not just late.
    frames(show.w, 1);
    EXPECT_TRUE(show.calls.empty());

    show.s.spawn(show.note("spawned"));
    // The end of the appearance runs both waiting callbacks, the older first.
    frames(show.w, 0.25f);
    EXPECT_EQ((std::vector<std::string>{"despawned", "spawned"}), show.calls);
}

TEST(Spawnable, AnInterruptedAppearanceReportsOnceAtTheEndOfTheDisappearance) {
    Show show({0.5f}, {1.0f});
    show.s.spawn(show.note("spawned"));
    // Halfway through the appearance of 0.5 s.
    frames(show.w, 0.25f);
    show.s.despawn(false, show.note("despawned"));
    // The time is now 0.75 s, past the moment when the appearance would have ended, and its
    // callback still waits.
    frames(show.w, 0.5f);
    EXPECT_TRUE(show.calls.empty()) << "the abandoned appearance does not end by itself";
    EXPECT_TRUE(show.gift.activeSelf());
    // The disappearance began at 0.25 s and lasts 1 s, so it ends here and runs both callbacks in
    // the order they were given.
    frames(show.w, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"spawned", "despawned"}), show.calls);
    EXPECT_FALSE(show.gift.activeSelf());
    frames(show.w, 2);
    EXPECT_EQ(2u, show.calls.size()) << "each runs once";
}

TEST(Spawnable, ADisappearanceEndsInRealTimeWhileTheGameIsFrozen) {
    Show show({0.5f}, {});
    show.s.spawn(nullptr);
    frames(show.w, 0.5f);
    // Stops game time only; each frame still adds to real time.
    show.w.setTimeScale(0);
    Ref<SceneObject> gift(&show.gift);
    show.s.despawn(true, show.note("despawned"));
    // Seven frames, one short of the 0.5 s that the disappearance takes over from the appearance.
    frames(show.w, 0.4375f);
    EXPECT_TRUE(show.calls.empty());
    frames(show.w, kDt);
    EXPECT_EQ(std::vector<std::string>{"despawned"}, show.calls);
    EXPECT_FALSE(gift) << "destroyed";
}

TEST(Spawnable, ACallbackMayStartTheNextTransition) {
    Show show({0.25f}, {});
    // The inner callback belongs to the new transition. It must wait for that one's end, another
    // 0.25 s, and not run along with the callback that started it.
    show.s.spawn([&] { show.s.despawn(false, show.note("despawned")); });
    frames(show.w, 0.25f);
    EXPECT_TRUE(show.calls.empty());
    frames(show.w, 0.25f);
    EXPECT_EQ(std::vector<std::string>{"despawned"}, show.calls);
    EXPECT_FALSE(show.gift.activeSelf());
}

TEST(Spawnable, SpawnInstanceClonesAndReportsTheAppearance) {
    World w;
    auto tpl = w.createPrototype("Bell");
    tpl->addComponent<Spawnable>().m_fDelay = 0.25f;
    int called = 0;
    const glm::quat turn = angleAxis(90, {0, 0, 1});
    // Takes the template's component and returns the matching one on the clone, so the caller
    // needs no lookup.
    Spawnable* clone = Spawnable::spawnInstance(tpl->getComponent<Spawnable>(), {1, 2, 3}, turn, [&] { ++called; });
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("Bell(Clone)", clone->object().name());
    EXPECT_EQ(nullptr, clone->object().parent());
    EXPECT_EQ(glm::vec3(1, 2, 3), clone->object().transform().position());
    EXPECT_NEAR(0, glm::length(clone->object().transform().rotation() - turn), 1e-5f);
    EXPECT_EQ(0, called);
    frames(w, 0.25f);
    EXPECT_EQ(1, called);
}

// A clone given back, by a destroying disappearance or mid-way through one, comes back from
// the pool as a new one: placed and named anew, its tween at the start, nothing of its last
// transition pending.
TEST(Spawnable, SpawnInstanceFromAPoolReusesWhatWasGivenBackAsNew) {
    World w;
    auto tpl = w.createPrototype("Bell");
    auto& bell = tpl->addComponent<Spawnable>();
    bell.m_fDelay = 0.25f;
    // The despawn() overload without a flag goes by this field. For a clone from a pool,
    // destroying means going back to the pool.
    bell.m_bDestroyAfterDespawn = true;
    auto& swell = tpl->addComponent<TweenScale>(); // enabled: plays as the clone appears
    swell.m_fDuration = 0.25f;
    bell.m_arTweens.emplace_back(&swell);
    auto pool = std::make_shared<Pool>(w, *tpl);
    std::vector<std::string> calls;
    auto note = [&calls](std::string what) { return [&calls, what] { calls.push_back(what); }; };
    const glm::quat none(1, 0, 0, 0);

    Spawnable* first = Spawnable::spawnInstance<Spawnable>(pool, {1, 2, 3}, none, note("shown"));
    // Twice the tween's length, so the appearance is over before the next transition starts.
    frames(w, 0.5f);
    first->despawn(note("gone"));
    frames(w, 0.25f);
    EXPECT_FALSE(first->object().activeInHierarchy());
    EXPECT_FALSE(first->object().isDestroyed()) << "given back, not destroyed";
    EXPECT_EQ(1u, pool->parkedCount());

    // The pool holds one parked clone, so the same object has to come back.
    Spawnable* second = Spawnable::spawnInstance<Spawnable>(pool, {4, 5, 6}, none, nullptr);
    EXPECT_EQ(first, second);
    frames(w, 0.5f);
    second->despawn(note("cut short"));
    frames(w, 0.125f);
    // Given back after 0.125 of 0.25 s. The callback of this unfinished disappearance is dropped
    // and must not show up during the next use.
    second->remove(second->object());

    Spawnable* third = Spawnable::spawnInstance<Spawnable>(pool, {7, 8, 9}, none, note("again"));
    EXPECT_EQ(first, third);
    EXPECT_EQ("Bell(Clone)", third->object().name());
    EXPECT_EQ(glm::vec3(7, 8, 9), third->object().transform().position());
    // Checked before any frame runs: the tween has been rewound, though its last use left it
    // partway.
    EXPECT_EQ(0.0f, third->m_arTweens[0]->timeFactor());
    frames(w, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"shown", "gone", "again"}), calls);
    EXPECT_EQ(1.0f, third->m_arTweens[0]->timeFactor());
}

// A command that counts its triggers (clones count their own).
struct Counter : TLCommand {
    YB_COMPONENT(Counter)
    int fired = 0;
    using TLCommand::trigger;
    void trigger() override { ++fired; }
};

// Looks at root objects only and leaves out those already destroyed.
int clonesNamed(World& w, const std::string& name) {
    int n = 0;
    for (auto& r : w.roots())
        if (r->name() == name && !r->isDestroyed()) ++n;
    return n;
}

// A spawner at (3, 0, 0) holding clones of a counting command, made live with the given pause.
struct Spawners {
    // The spawner comes last because prepare() needs the object, which needs the world.
    World w;
    std::shared_ptr<SceneObject> tpl = w.createPrototype("Present");
    SceneObject& o = w.createObject("spawner");
    Spawner& spawner;

    explicit Spawners(std::optional<float> pause) : spawner(prepare()) {
        tpl->addComponent<Counter>();
        o.transform().setPosition({3, 0, 0});
        spawner.m_cmdPrefab = tpl->getComponent<Counter>();
        // Without a pause the component keeps its default, which one test checks to be 5 s.
        if (pause) spawner.m_fRespawnDelay = *pause;
        // The prefab and position are set by now, so the first clone is made here, at the
        // spawner's place.
        o.setActive(true);
    }
    Spawner& prepare() {
        o.setActive(false);
        return o.addComponent<Spawner>();
    }
};

TEST(Spawner, IgnoresTriggersDuringItsPause) {
    Spawners fixture(1.0f);
    World& w = fixture.w;
    SceneObject& o = fixture.o;
    Spawner& spawner = fixture.spawner;

    ASSERT_TRUE(spawner.m_cmdInstance);
    EXPECT_EQ(glm::vec3(3, 0, 0), spawner.m_cmdInstance->object().transform().position());
    // The cast holds because the prefab is the template's Counter, so each clone carries one.
    auto* first = static_cast<Counter*>(spawner.m_cmdInstance.get());
    spawner.trigger();
    EXPECT_EQ(1, first->fired);
    // The spawner lets go of the clone as it triggers it, and holds none until the pause is over.
    EXPECT_FALSE(spawner.m_cmdInstance);

    frames(w, 0.5f);
    spawner.trigger(); // during the pause: nothing, and the pause is not extended
    EXPECT_EQ(1, first->fired);
    // Moved during the pause: the next clone goes where the spawner is when it is made, not where
    // it was when triggered.
    o.transform().setPosition({5, 0, 0});
    frames(w, 0.5f);
    ASSERT_TRUE(spawner.m_cmdInstance);
    // The first clone still exists, so a new one cannot share its address.
    EXPECT_NE(first, spawner.m_cmdInstance.get());
    EXPECT_EQ(glm::vec3(5, 0, 0), spawner.m_cmdInstance->object().transform().position());
    EXPECT_EQ(2, clonesNamed(w, "Present(Clone)")) << "the triggered one is forgotten, not destroyed";
}

TEST(Spawner, ThePauseIsGameTime) {
    Spawners fixture(std::nullopt);
    World& w = fixture.w;
    Spawner& spawner = fixture.spawner;
    EXPECT_FLOAT_EQ(5, spawner.m_fRespawnDelay);
    spawner.trigger();
    w.setTimeScale(0);
    // Ten seconds of real time are twice the pause, yet none of it counts at time scale 0.
    frames(w, 10);
    EXPECT_FALSE(spawner.m_cmdInstance);
    w.setTimeScale(1);
    frames(w, 5);
    EXPECT_TRUE(spawner.m_cmdInstance);
}

TEST(GameObjectExtensions, ClonesArePlacedNamedAndParented) {
    World w;
    auto tpl = w.createPrototype("Bell");
    // A position of its own, to show that a clone does not take it over.
    tpl->transform().setPosition({7, 7, 7});
    SceneObject& parent = w.createObject("tree");
    parent.transform().setPosition({10, 0, 0});

    SceneObject* plain = GameObjectExtensions::instantiate<SceneObject>(nullptr, tpl.get(), nullptr);
    EXPECT_EQ("Bell(Clone)", plain->name());
    EXPECT_EQ(glm::vec3(0), plain->transform().position()) << "no position: the origin";

    SceneObject* named = GameObjectExtensions::instantiate<SceneObject>(nullptr, tpl.get(), &parent.transform(),
                                                                         "Star", glm::vec3(1, 2, 3));
    EXPECT_EQ("Star", named->name());
    EXPECT_EQ(&parent, named->parent());
    EXPECT_EQ(glm::vec3(1, 2, 3), named->transform().position()) << "the world placement is kept";
    // The parent stands at x = 10, so world x = 1 becomes 1 - 10 = -9 locally.
    EXPECT_EQ(glm::vec3(-9, 2, 3), named->transform().localPosition());

    EXPECT_EQ(nullptr, GameObjectExtensions::instantiate<SceneObject>(nullptr, nullptr, nullptr));

    // From a pool, placed the same way, new or reused.
    Pool pool(w, *tpl);
    // The first round makes a new object and gives it back, so the second gets a reused one, which
    // must be placed and named just the same.
    for (int round = 0; round < 2; ++round) {
        SceneObject& taken = GameObjectExtensions::take(pool, &parent.transform(), "Star", glm::vec3(1, 2, 3));
        EXPECT_EQ("Star", taken.name());
        EXPECT_EQ(&parent, taken.parent());
        EXPECT_EQ(glm::vec3(1, 2, 3), taken.transform().position());
        pool.give(taken);
    }
}

TEST(Instantiator, ClonesItsTemplateUnderItself) {
    World w;
    auto tpl = w.createPrototype("Garland");
    SceneObject& o = w.createObject("hook");
    o.setActive(false);
    o.transform().setPosition({2, 4, 0});
    o.transform().setEulerAngles({0, 0, 45});
    o.addComponent<Instantiator>().m_goPrefab = tpl.get();
    // The prefab has to be set before this, as the clone is made when the object comes to life.
    o.setActive(true);
    ASSERT_EQ(1u, o.children().size());
    SceneObject& clone = *o.children()[0];
    EXPECT_EQ("Garland(Clone)", clone.name());
    // The clone sits at its parent's origin and turns with it, so its world position and angle are
    // those of the hook.
    EXPECT_NEAR(0, glm::length(clone.transform().localPosition()), 1e-5f);
    EXPECT_NEAR(0, glm::length(clone.transform().position() - glm::vec3(2, 4, 0)), 1e-5f);
    EXPECT_NEAR(45, clone.transform().eulerAngles().z, 1e-3f);
}

TEST(SpawnObject, ReplaysItsTweenFromTheBeginning) {
    World w;
    SceneObject& o = w.createObject("present");
    auto& t = tween(o, 1);
    t.playForward();
    // Leaves the tween about halfway, so that a replay from the start can be told from one that
    // merely goes on.
    frames(w, 0.5f);
    t.setEnabled(false);
    EXPECT_GT(t.timeFactor(), 0.4f);
    auto& spawn = o.addComponent<SpawnObject>();
    spawn.m_tweenSpawn = &t;
    // Calls the operation by its name as text; the result tells whether the component has one so
    // named.
    EXPECT_TRUE(invokeOperation(spawn, "spawnEffect"));
    EXPECT_FLOAT_EQ(0, t.timeFactor());
    EXPECT_TRUE(t.enabled());
    EXPECT_TRUE(t.isForward());
}

} // namespace
} // namespace yb
