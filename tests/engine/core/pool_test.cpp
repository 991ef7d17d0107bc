#include "support/counting_new.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace yb::test {
namespace {

// A template "Bell" (a probe with a handle to its child) and a pool of it.
struct PoolFixture : ::testing::Test {
    World w;
    Template tpl;
    Probe* bell = nullptr;
    SceneObject* clapper = nullptr;

    PoolFixture() {
        tpl.root = w.createPrototype("Bell");
        tpl.root->transform().setLocalPosition({1, 2, 3});
        clapper = &w.createObject("Clapper", &tpl.root->transform(), false);
        clapper->setLayer(4);
        bell = &tpl.root->addComponent<Probe>();
        bell->tag = "bell";
        bell->value = 7;
        bell->target = clapper;
    }
};

TEST_F(PoolFixture, AGivenCloneComesBackLikeNewWithoutCreationAgain) {
    Pool pool(w, *tpl.root);
    Journal j;
    Probe::shared = &j;
    SceneObject& first = pool.take();
    auto* probe = first.getComponent<Probe>();
    // Play changes it: values, a child's flags, the name, its place.
    probe->value = 99;
    probe->tag = "rung";
    probe->target = nullptr;
    first.children()[0]->setLayer(9);
    first.children()[0]->setActive(false);
    first.setName("Bell in play");
    first.transform().setPosition({5, 5, 5});
    j.clear();

    pool.give(first);
    EXPECT_EQ(j, (Journal{"rung:disable"}));
    EXPECT_FALSE(first.activeInHierarchy());
    EXPECT_EQ(w.findObjectOfType<Probe>(), nullptr); // out of the scene's active walks
    EXPECT_EQ(pool.parkedCount(), 1u);
    j.clear();

    SceneObject& again = pool.take();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(j, (Journal{"bell:enable"}));
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.parent(), nullptr);
    EXPECT_EQ(again.name(), "Bell");
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->target.get(), again.children()[0].get()); // remapped into the clone
    EXPECT_EQ(again.children()[0]->layer(), 4);
    EXPECT_TRUE(again.children()[0]->activeInHierarchy());
    EXPECT_EQ(again.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pool.parkedCount(), 0u);
    Probe::shared = nullptr;
}

// A reused clone steps where a new one would: after every behaviour made before it came back.
TEST_F(PoolFixture, AReusedCloneStepsAfterBehavioursMadeWhileItWasParked) {
    Pool pool(w, *tpl.root);
    SceneObject& bell = pool.take();
    w.frame(0.016f);
    pool.give(bell);
    w.createObject("Later").addComponent<Probe>().tag = "later";
    pool.take();
    Journal j;
    Probe::shared = &j;
    w.frame(0.016f);
    Probe::shared = nullptr;
    auto at = [&](const std::string& line) { return std::find(j.begin(), j.end(), line) - j.begin(); };
    EXPECT_LT(at("later:frame"), at("bell:frame"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "bell:first"), 0) << "its first frame was long ago";
    EXPECT_EQ(std::count(j.begin(), j.end(), "bell:frame"), 1);
}

TEST_F(PoolFixture, UnderAParentAReusedCloneKeepsTheOriginalsLocalPlacement) {
    Pool pool(w, *tpl.root);
    SceneObject& holder = w.createObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    SceneObject& made = pool.take(&holder.transform());
    EXPECT_EQ(made.transform().position(), glm::vec3(11, 2, 3));
    pool.give(made);
    pool.give(made); // twice: parked once
    EXPECT_EQ(pool.parkedCount(), 1u);
    SceneObject& back = pool.take(&holder.transform());
    EXPECT_EQ(&back, &made);
    EXPECT_EQ(back.parent(), &holder);
    EXPECT_EQ(back.transform().position(), glm::vec3(11, 2, 3));
}

TEST_F(PoolFixture, PreparedClonesRunNothingUntilTakenThenAreCreatedAsNewOnes) {
    Pool pool(w, *tpl.root);
    Journal j;
    Probe::shared = &j;
    pool.prepare(2);
    w.frame(0.016f);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(pool.parkedCount(), 2u);
    SceneObject& first = pool.take();
    EXPECT_EQ(j, (Journal{"bell:create", "bell:enable"}));
    EXPECT_EQ(first.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(first.getComponent<Probe>()->target.get(), first.children()[0].get());
    EXPECT_EQ(pool.parkedCount(), 1u);
    Probe::shared = nullptr;
}

// Takes its buffer ahead, as a particle system does, and counts how often it was readied.
struct Readied : Behaviour {
    YB_COMPONENT(Readied)
    static inline int prepared = 0;
    std::vector<int> buffer;
    void onPrepare() override {
        ++prepared;
        buffer.reserve(8);
    }
    void onFrame() override {
        buffer.assign(8, 1);
        buffer.clear();
    }
};

TEST_F(PoolFixture, PreparedClonesAreReadiedOnceAndTheirFirstTakeAllocatesNothingInTheWorld) {
    tpl.root->addComponent<Readied>();
    Readied::prepared = 0;
    Pool pool(w, *tpl.root);
    SceneObject& tray = w.createObject("Tray");
    pool.give(pool.take(&tray.transform())); // the original's tape is recorded on a first take
    pool.prepare(300, &tray.transform());
    EXPECT_EQ(Readied::prepared, 301);
    w.frame(0.016f);
    const auto before = allocationsSoFar();
    for (int i = 0; i < 300; ++i) pool.take(&tray.transform());
    w.frame(0.016f);
    EXPECT_EQ(allocationsSoFar() - before, 0u);
    EXPECT_EQ(Readied::prepared, 301); // creation did not ready them again
    EXPECT_EQ(tray.transform().childCount(), 300u);
}

// A scene's inactive parts are made ahead too: they are readied when the scene comes to life.
TEST(MadeAhead, AnInactivePartOfATreeBroughtToLifeIsReadiedWithIt) {
    World w;
    Readied::prepared = 0;
    SceneObject& shelf = w.createObject("Shelf", nullptr, false);
    SceneObject& spare = w.createObject("Spare", &shelf.transform(), false);
    spare.setActive(false);
    auto& readied = spare.addComponent<Readied>();
    w.bringToLife(shelf);
    EXPECT_EQ(Readied::prepared, 1);
    EXPECT_FALSE(readied.isCreated());
    EXPECT_GE(readied.buffer.capacity(), 8u);
    spare.setActive(true);
    EXPECT_TRUE(readied.isCreated());
    EXPECT_EQ(Readied::prepared, 1);
}

TEST_F(PoolFixture, TakingAndGivingAgainAllocatesNothing) {
    bell->tag = "a bell whose tag is longer than any inline text";
    Pool pool(w, *tpl.root);
    for (int i = 0; i < 100; ++i) { // the first rounds make the clone and grow the lists
        SceneObject& o = pool.take();
        w.frame(0.016f);
        pool.give(o);
    }
    const auto before = allocationsSoFar();
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = pool.take();
        o.getComponent<Probe>()->tag = "rung, with a tag as long as the first one";
        w.frame(0.016f);
        pool.give(o);
    }
    EXPECT_EQ(allocationsSoFar() - before, 0u);
}

// Two originals of different shapes taking turns, as two kinds of spawned object do.
TEST_F(PoolFixture, PoolsOfDifferentOriginalsTakingTurnsAllocateNothing) {
    Template other;
    other.root = w.createPrototype("Sleigh");
    for (const char* tag : {"a sleigh's first tag, long enough to need the heap", "and its second, as long"})
        other.root->addComponent<Probe>().tag = tag;
    bell->tag = "a bell whose tag is longer than any inline text";
    Pool bells(w, *tpl.root), sleighs(w, *other.root);
    auto round = [&] {
        SceneObject& b = bells.take();
        SceneObject& s = sleighs.take();
        w.frame(0.016f);
        bells.give(b);
        sleighs.give(s);
    };
    for (int i = 0; i < 100; ++i) round();
    const auto before = allocationsSoFar();
    for (int i = 0; i < 100; ++i) round();
    EXPECT_EQ(allocationsSoFar() - before, 0u);
}

TEST_F(PoolFixture, ACloneThatChangedShapeOrWentWithTheSceneIsReplaced) {
    Pool pool(w, *tpl.root);
    SceneObject& grown = pool.take();
    w.createObject("Extra", &grown.transform());
    Ref<SceneObject> grownRef(&grown);
    pool.give(grown);
    SceneObject& fresh = pool.take();
    EXPECT_FALSE(grownRef); // destroyed, not handed out
    EXPECT_EQ(fresh.children().size(), 1u);

    // A scene load destroys every root, the parked clones' with them.
    pool.give(fresh);
    w.destroy(*w.find("Pool Bell"));
    EXPECT_EQ(pool.parkedCount(), 0u);
    SceneObject& anew = pool.take();
    EXPECT_TRUE(anew.activeInHierarchy());
    EXPECT_EQ(anew.getComponent<Probe>()->value, 7);
    pool.give(anew); // parks under a new root
    EXPECT_EQ(pool.parkedCount(), 1u);
}

} // namespace
} // namespace yb::test
