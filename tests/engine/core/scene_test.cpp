/*
 * Checks how a World replaces one scene with another: which objects go, which stay, in what order,
 * and at what point of a frame. An in-memory source maps scene names to object names and gives
 * each object a Probe, whose callbacks write to one shared journal. Tests load scenes directly,
 * from a behaviour or asynchronously, then compare the journal, the scene name and what can still
 * be found.
 */
#include "probe.h"

#include <gtest/gtest.h>
#include <map>

namespace yb::test {
namespace {

// Scenes made of named probes, built in the order listed.
class ListedScenes : public SceneSource {
public:
    std::map<std::string, std::vector<std::string>, std::less<>> scenes;
    bool has(std::string_view name) const override { return scenes.count(name) > 0; }
    std::vector<std::string> names() const override {
        std::vector<std::string> out;
        for (auto& [n, _] : scenes) out.push_back(n);
        return out;
    }
    // Uses the lookup result unchecked, so the name must be one for which has() is true.
    bool build(World& w, std::string_view name) override {
        std::vector<SceneObject*> made;
        for (auto& objName : scenes.find(name)->second) {
            // The object is created without being brought to life, so its tag is set before the
            // first callback writes it to the journal.
            SceneObject& o = w.createObject(objName, nullptr, false);
            o.addComponent<Probe>().tag = objName;
            made.push_back(&o);
        }
        // A second pass, so that every object of the scene exists before the first callback of any
        // of them runs.
        for (auto* o : made) w.bringToLife(*o);
        return true;
    }
};

struct Scenes : ::testing::Test {
    Journal j;
    World w;
    void SetUp() override {
        Probe::shared = &j;
        auto src = std::make_unique<ListedScenes>();
        src->scenes["one"] = {"a", "b"};
        src->scenes["two"] = {"c"};
        w.setSceneSource(std::move(src));
        w.setTimeScale(0);
    }
    // The pointer is static and outlives the fixture, so it is cleared before the journal it
    // points to goes away.
    void TearDown() override { Probe::shared = nullptr; }
};

TEST_F(Scenes, LoadDestroysAllButSurvivorsThenCreatesInFileOrder) {
    w.loadScene("one");
    EXPECT_EQ(j, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));
    // A survivor is neither disabled nor created again, so "b" must be absent from the journal of
    // the second load.
    w.keepAcrossLoads(*w.find("b"));
    j.clear();
    w.loadScene("two");
    EXPECT_EQ(j, (Journal{"a:disable", "a:destroy", "c:create", "c:enable"}));
    EXPECT_EQ(w.sceneName(), "two");
    EXPECT_NE(w.find("b"), nullptr);
    EXPECT_EQ(w.find("a"), nullptr);
}

struct Loader : Behaviour {
    YB_COMPONENT(Loader)
    void onFrame() override { world().loadScene("two"); }
};

TEST_F(Scenes, LoadRequestedInAFrameHappensAfterThatFramesDestructions) {
    w.loadScene("one");
    w.find("a")->addComponent<Loader>();
    j.clear();
    w.frame(0.016f);
    // Guards the index below; of the entries, only the last is checked, because the new scene's
    // objects must come after everything else in the frame.
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[j.size() - 1], "c:enable");
    EXPECT_EQ(w.sceneName(), "two");
}

TEST_F(Scenes, AsyncLoadCompletesAtTheEndOfTheNextFrame) {
    w.loadScene("one");
    auto op = w.loadSceneAsync("two");
    EXPECT_FALSE(op->isDone());
    w.frame(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w.sceneName(), "two");

    w.frame(0.016f);
    auto op2 = w.loadSceneAsync("one"); // asked between frames: done after the next frame
    EXPECT_FALSE(op2->isDone());
    w.frame(0.016f);
    EXPECT_TRUE(op2->isDone());
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
    w.loadScene("one");
    LogCapture log;
    w.loadScene("nowhere");
    auto op = w.loadSceneAsync("nowhere");
    // A refused load is done at once, so code that waits for the operation does not wait forever.
    EXPECT_TRUE(op->isDone());
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.errors[0], "scene 'nowhere' does not exist; staying in 'one'");
    EXPECT_EQ(w.sceneName(), "one");
    EXPECT_NE(w.find("a"), nullptr);
}

} // namespace
} // namespace yb::test
