/*
 * Tests how a World copies objects, makes live ones from templates and swaps one component for
 * another. Probes report lifecycle calls as "tag:event" lines in a Journal, which shows both what
 * ran and in which order. Probe::shared points at a journal local to the test, so a test that sets
 * it must clear it before returning. Replacement works on hierarchies still being assembled, which
 * are created with false as the last argument and started with bringToLife.
 */
#include "probe.h"

#include <gtest/gtest.h>

namespace yb::test {
namespace {

TEST(Clone, CopiesValuesAndRemapsInnerReferences) {
    World w;
    SceneObject& outside = w.createObject("outside");
    SceneObject& root = w.createObject("root");
    root.transform().setLocalPosition({1, 2, 3});
    SceneObject& kid = w.createObject("kid", &root.transform());
    kid.setLayer(5);
    auto& a = root.addComponent<Probe>();
    auto& b = kid.addComponent<Probe>();
    a.value = 7;
    a.tag = "a";
    a.target = &kid;       // inside: remapped
    a.peer = &b;           // inside: remapped
    b.target = &outside;   // outside: kept

    // Instantiating a component clones its whole object, children included, and returns the
    // matching component of the copy.
    Probe& ca = w.instantiate(a);
    SceneObject& clone = ca.object();
    EXPECT_NE(&clone, &root);
    EXPECT_EQ(ca.value, 7);
    EXPECT_EQ(ca.tag, "a");
    ASSERT_EQ(clone.children().size(), 1u);
    SceneObject* ckid = clone.children()[0].get();
    EXPECT_EQ(ca.target.get(), ckid);
    EXPECT_EQ(ckid->layer(), 5);
    Probe* cb = ckid->getComponent<Probe>();
    EXPECT_EQ(ca.peer.get(), cb);
    EXPECT_EQ(cb->target.get(), &outside);
    EXPECT_EQ(clone.transform().position(), glm::vec3(1, 2, 3));
}

TEST(Clone, CreationRunsDuringTheCallFirstFrameBeforeTheFirstFrame) {
    Journal j;
    World w;
    w.setTimeScale(0);
    SceneObject& original = w.createObject("o");
    Probe::shared = &j;
    auto& p = original.addComponent<Probe>();
    p.tag = "o";
    // Uses up the original's first frame, so that "first" appears below for the clone alone.
    w.frame(0.016f);
    j.clear();

    Probe& c = w.instantiate(p);
    // Retagged after the call, so the creation lines carry the copied "o" and the later ones can
    // be told apart.
    c.tag = "c";
    Journal atClone{"o:create", "o:enable"}; // the clone reports with the copied tag
    EXPECT_EQ(j, atClone);
    j.clear();
    w.frame(0.016f);
    // The clone's "first" comes right before its own "frame", and both objects finish "frame"
    // before either gets "after".
    Journal next{"o:frame", "c:first", "c:frame", "o:after", "c:after"};
    EXPECT_EQ(j, next);
    Probe::shared = nullptr;
}

TEST(Clone, TemplatesAreInertUntilCloned) {
    Journal j;
    World w;
    Template tpl;
    tpl.root = w.createPrototype("tpl");
    SceneObject& part = w.createObject("part", &tpl.root->transform(), false);
    part.addComponent<Probe>();
    Probe::shared = &j;
    w.frame(0.016f);
    EXPECT_TRUE(j.empty());
    // A prototype cannot be found by name; the same path is found below once a clone exists.
    EXPECT_EQ(w.find("tpl"), nullptr);

    SceneObject* made = w.instantiate(tpl);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isPrototype());
    EXPECT_TRUE(made->activeInHierarchy());
    // The "p" is a probe's default tag, as this test sets none.
    EXPECT_EQ(j, (Journal{"p:create", "p:enable"}));
    EXPECT_EQ(w.find("tpl/part"), made->children()[0].get());
    Probe::shared = nullptr;
}

TEST(Clone, InactiveOriginalGivesInactiveClone) {
    Journal j;
    World w;
    SceneObject& o = w.createObject("o");
    o.setActive(false);
    auto& p = o.addComponent<Probe>();
    p.journal = &j;
    SceneObject& c = w.instantiate(o);
    EXPECT_FALSE(c.activeSelf());
    EXPECT_TRUE(j.empty());
}

// A more specific probe, as a game's mode is a more specific game mode.
class BigProbe : public Probe {
    YB_COMPONENT(BigProbe)
public:
    float extra = 0.5f;
    // The base fields are visited first and the new one last. A replacement's fields must begin
    // with those of the original, so this order is what lets a BigProbe stand in for a Probe.
    void visit(FieldVisitor& v) override {
        Probe::visit(v);
        v.field("extra", extra);
    }
};

// Same first fields as a probe, then one of another kind under a probe's field name.
class OddProbe : public Behaviour {
    YB_COMPONENT(OddProbe)
public:
    std::string tag;
    float value = 0;
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.field("tag", tag);
        v.field("value", value);
    }
};

TEST(Clone, AReplacementTakesTheValuesTheHandlesAndThePlaceOfTheOriginal) {
    Journal j;
    World w;
    SceneObject& root = w.createObject("root", nullptr, false);
    SceneObject& kid = w.createObject("kid", &root.transform(), false);
    auto& original = root.addComponent<Probe>();
    // A second probe behind the original shows whether the replacement keeps its place in the
    // list.
    root.addComponent<Probe>().tag = "second";
    original.tag = "o";
    original.value = 7;
    original.target = &kid;
    // A reference to itself must end up pointing at the replacement, as must the one held by the
    // child's probe below.
    original.peer = &original;
    original.setEnabled(false);
    auto& kidProbe = kid.addComponent<Probe>();
    kidProbe.peer = &original;
    Ref<Probe> held = &original;

    auto big = std::make_shared<BigProbe>();
    std::string error;
    ASSERT_TRUE(w.replaceComponent(original, big, error)) << error;
    EXPECT_EQ(root.components().at(1).get(), big.get()); // after the transform, before the second probe
    EXPECT_EQ(&big->object(), &root);
    EXPECT_EQ(big->tag, "o");
    EXPECT_EQ(big->value, 7);
    EXPECT_EQ(big->target.get(), &kid);
    EXPECT_EQ(big->peer.get(), big.get());
    EXPECT_FALSE(big->enabled());
    // The original has no such field, so the replacement keeps its own default.
    EXPECT_EQ(big->extra, 0.5f);
    EXPECT_EQ(kidProbe.peer.get(), big.get());
    EXPECT_EQ(held.get(), nullptr); // a handle outside the hierarchy reads the original as gone

    Probe::shared = &j;
    // The disabled state was copied from the original; enabling it now is what lets "o:enable"
    // appear in the journal.
    big->setEnabled(true);
    w.bringToLife(root);
    // Components start in list order, each with create and then enable, and the parent's come
    // before the child's.
    EXPECT_EQ(j, (Journal{"o:create", "o:enable", "second:create", "second:enable", "p:create", "p:enable"}));
    Probe::shared = nullptr;
}

TEST(Clone, AReplacementThatDoesNotExtendTheOriginalChangesNothing) {
    World w;
    SceneObject& root = w.createObject("root", nullptr, false);
    auto& original = root.addComponent<Probe>();
    original.value = 3;
    std::string error;
    EXPECT_FALSE(w.replaceComponent(original, std::make_shared<OddProbe>(), error));
    EXPECT_EQ(error, "OddProbe does not extend Probe: its fields do not begin with Probe's");
    // Nor the other way round: a base lacks the fields of the type it would replace.
    auto& big = root.addComponent<BigProbe>();
    EXPECT_FALSE(w.replaceComponent(big, std::make_shared<Probe>(), error));
    // Both refusals leave the original at its index with its value intact.
    EXPECT_EQ(root.components().at(1).get(), &original);
    EXPECT_EQ(original.value, 3);

    // Created without the false argument, so the object is live at once and is refused even though
    // a BigProbe does extend a Probe.
    SceneObject& live = w.createObject("live");
    EXPECT_FALSE(w.replaceComponent(live.addComponent<Probe>(), std::make_shared<BigProbe>(), error));
    EXPECT_EQ(error, "'live' is live; only an object being assembled can have a component replaced");
}

} // namespace
} // namespace yb::test
