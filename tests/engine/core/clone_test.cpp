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
    w.frame(0.016f);
    j.clear();

    Probe& c = w.instantiate(p);
    c.tag = "c";
    Journal atClone{"o:create", "o:enable"}; // the clone reports with the copied tag
    EXPECT_EQ(j, atClone);
    j.clear();
    w.frame(0.016f);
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
    EXPECT_EQ(w.find("tpl"), nullptr);

    SceneObject* made = w.instantiate(tpl);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isPrototype());
    EXPECT_TRUE(made->activeInHierarchy());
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

} // namespace
} // namespace yb::test
