/*
 * Checks components that tie one transform to another, by following it or by finding a new parent,
 * and small helpers for transforms, vectors and colours. The follower tests place the objects, let
 * a frame pass or bring the follower to life, then move the target and compare world positions.
 * The parent search tests share one small tree and read the parent that the moved object ends up
 * with.
 */
#include "toolkit/extensions.h"
#include "toolkit/followers.h"

#include "../engine/core/probe.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace yb {
namespace {

// Compares each component on its own within 1e-4. Angles are compared as plain numbers too, so 360
// would not match 0.
void expectNear(glm::vec3 expected, glm::vec3 actual, const char* what = "") {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(expected, actual, 1e-4f)))
        << what << ": expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got ("
        << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(CopyPosition, CirclesWithATurningAnchorAndKeepsItsOwnRotation) {
    World w;
    SceneObject& anchor = w.createObject("anchor");
    anchor.transform().setPosition({1, 1, 0});
    SceneObject& follower = w.createObject("follower", &anchor.transform());
    follower.transform().setLocalPosition({2, 0, 0});
    follower.addComponent<CopyPosition>();
    // The first frame detaches the follower but keeps its place: the anchor's (1, 1, 0) plus the
    // local (2, 0, 0) is (3, 1, 0).
    w.frame(0.016f);
    EXPECT_EQ(nullptr, follower.transform().parent()) << "it leaves for the top level";
    expectNear({3, 1, 0}, follower.transform().position());

    // The offset (2, 0, 0) turns with the anchor into (0, 2, 0), which puts the follower at (1, 3,
    // 0) though it is no longer a child.
    anchor.transform().setEulerAngles({0, 0, 90});
    w.frame(0.016f);
    expectNear({1, 3, 0}, follower.transform().position(), "a quarter turn counter-clockwise");
    expectNear({0, 0, 0}, follower.transform().eulerAngles(), "own rotation");
}

TEST(TransFollow, KeepsItsWorldOffsetToTheTarget) {
    World w;
    SceneObject& target = w.createObject("target");
    SceneObject& holder = w.createObject("holder");
    holder.transform().setPosition({0, 5, 0});
    SceneObject& follower = w.createObject("follower", &holder.transform(), false);
    // A world position, so the holder's height of 5 does not enter into the offset, which is (-2,
    // 0, 0) from a target at the origin.
    follower.transform().setPosition({-2, 0, 0});
    auto& follow = follower.addComponent<TransFollow>();
    follow.m_transTarget = &target.transform();
    follow.m_bUnparent = true;
    w.bringToLife(follower);
    EXPECT_EQ(nullptr, follower.transform().parent());
    // No frame has run since the follower came to life, so the offset must have been taken while
    // it woke. Measured later, it would include this move.
    target.transform().setPosition({10, -3, 4});
    w.frame(0.016f);
    expectNear({8, -3, 4}, follower.transform().position());
}

class FindAndSetParentTest : public ::testing::Test {
protected:
    // top ── hub ── mid ── me
    //    └─ Bench    └─ Seat
    void SetUp() override {
        auto& top = w.createObject("top");
        w.createObject("Bench", &top.transform());
        auto& hub = w.createObject("hub", &top.transform());
        mid = &w.createObject("mid", &hub.transform());
        w.createObject("Seat", &mid->transform());
        // Not alive yet: the search runs when the object wakes, so relation and name have to be
        // set first.
        me = &w.createObject("me", &mid->transform(), false);
        me->transform().setPosition({1, 2, 3});
    }
    // Adds the component, wakes the object and returns the parent it has afterwards, null for the
    // top level. Tests that dereference the result rely on a parent being there.
    Transform* reparent(FindAndSetParent::Relation relation, std::string name) {
        auto& f = me->addComponent<FindAndSetParent>();
        f.m_eRelation = relation;
        f.m_strName = std::move(name);
        w.bringToLife(*me);
        return me->transform().parent();
    }
    test::LogCapture log;
    World w;
    SceneObject* mid = nullptr;
    SceneObject* me = nullptr;
};

TEST_F(FindAndSetParentTest, SiblingFoundOrTheTopLevel) {
    EXPECT_EQ(mid->findChild("Seat"), &reparent(FindAndSetParent::Relation::Sibling, "Seat")->object());
    expectNear({1, 2, 3}, me->transform().position(), "world placement kept");
}

TEST_F(FindAndSetParentTest, MissingSiblingMeansTheTopLevel) {
    EXPECT_EQ(nullptr, reparent(FindAndSetParent::Relation::Sibling, "Sofa"));
}

TEST_F(FindAndSetParentTest, ParentSearchesUpTheAncestors) {
    // Bench is not an ancestor itself but a child of one: the search climbs from mid through hub
    // to top and finds it there.
    EXPECT_EQ("Bench", reparent(FindAndSetParent::Relation::Parent, "Bench")->object().name());
}

TEST_F(FindAndSetParentTest, ParentWithANameFoundNowhereChangesNothing) {
    // Unlike a missing sibling, which sends the object to the top level, a failed search upwards
    // leaves it under its old parent.
    EXPECT_EQ(mid, &reparent(FindAndSetParent::Relation::Parent, "Nowhere")->object());
}

TEST_F(FindAndSetParentTest, ChildIsRefusedWithAnErrorLine) {
    w.createObject("Kid", &me->transform(), false);
    // Kid does exist below the object, so the refusal comes from the relation and not from a name
    // that was not found.
    EXPECT_EQ(mid, &reparent(FindAndSetParent::Relation::Child, "Kid")->object());
    ASSERT_EQ(1u, log.errors.size());
}

TEST(Extensions, AddChildSitsAtTheParentsOriginTurnedAndScaledWithIt) {
    World w;
    auto& parent = w.createObject("parent");
    parent.setLayer(5);
    parent.transform().setPosition({3, 0, 0});
    parent.transform().setEulerAngles({0, 0, 45});
    parent.transform().setLocalScale({2, 2, 2});
    // The new child has no offset, turn or scale of its own, so its world values equal the
    // parent's; it takes over the parent's layer 5 as well.
    Transform& child = TransformExtensions::AddChild(parent.transform(), "kid");
    EXPECT_EQ(&parent.transform(), child.parent());
    EXPECT_EQ("kid", child.object().name());
    EXPECT_EQ(5, child.object().layer());
    expectNear({3, 0, 0}, child.position());
    expectNear({2, 2, 2}, child.lossyScale());
    expectNear({0, 0, 45}, child.eulerAngles());
}

// The clamping and setting helpers change the named component alone and return the result: clampY
// turns 7 into 2 and leaves x at -1, although that is below the lower limit of 0.
TEST(Extensions, VectorHelpers) {
    EXPECT_EQ(7.0f, Vector3Extensions::fMax({-1, 7, 3}));
    EXPECT_EQ(glm::vec3(-1, 2, 3), Vector3Extensions::clampY({-1, 7, 3}, 0, 2));
    EXPECT_EQ(glm::vec3(9, 7, 3), Vector3Extensions::setX({-1, 7, 3}, 9));
    EXPECT_EQ(glm::vec2(0.5f, -4), Vector2Extensions::clampX({3, -4}, -0.5f, 0.5f));
}

TEST(Extensions, ColourSlerpEasesTheBlend) {
    const Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
    struct Case {
        float t;
        float channel;
    };
    // The blend follows 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. Values of t
    // outside 0 to 1 are clamped, so -1 gives black and 2 gives white.
    for (auto c : {Case{0.5f, 0.5f}, Case{0.25f, 0.15625f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}}) {
        Color mixed = ColorHelper::Slerp(black, white, c.t);
        EXPECT_NEAR(c.channel, mixed.r, 1e-6f) << c.t;
        EXPECT_NEAR(c.channel, mixed.b, 1e-6f) << c.t;
        EXPECT_EQ(1.0f, mixed.a);
    }
}

} // namespace
} // namespace yb
