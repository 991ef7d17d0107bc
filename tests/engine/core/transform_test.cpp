/*
 * Pins down the conventions of rotations and the transform hierarchy: order and sign of Euler
 * angles, world placement through a parent, reparenting, and change stamps. The rotation cases
 * turn unit axes and compare them with vectors worked out by hand. The hierarchy tests share a
 * parent at (10, 0, 0), turned 90 degrees about z and scaled by 2, with a child at local (1, 0,
 * 0), and derive their expected values from that placement.
 */
#include "probe.h"

#include <gtest/gtest.h>

#include <functional>

namespace yb::test {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesTurnZThenXThenY) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 in;
        glm::vec3 out;
    };
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // positive z: counter-clockwise on screen
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // forward turns to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive x pitches forward down
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first (x -> y), then x (y -> z)
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z first (x -> y), y leaves it
    };
    for (const auto& c : cases) expectNear(quatFromEuler(c.euler) * c.in, c.out);
}

TEST(Transform, EulerRoundTrip) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 300}};
    for (const auto& e : cases) {
        glm::vec3 back = eulerFromQuat(quatFromEuler(e));
        glm::quat q1 = quatFromEuler(e), q2 = quatFromEuler(back);
        // Different angles can describe the same turn, and q and -q are the same rotation, so the
        // test compares rotations by the absolute dot product, which is 1 when they agree, and not
        // the angles themselves.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

struct Hierarchy : ::testing::Test {
    World w;
    Transform& parent = w.createObject("parent").transform();
    Transform& child = w.createObject("child", &parent).transform();
    void SetUp() override {
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalEulerAngles({0, 0, 90});
        parent.setLocalScale({2, 2, 2});
        child.setLocalPosition({1, 0, 0});
    }
};

TEST_F(Hierarchy, WorldPlacementComposesScaleRotationPosition) {
    // Scale first, (1, 0, 0) to (2, 0, 0); then the turn, to (0, 2, 0); then the parent's
    // position, to (10, 2, 0).
    expectNear(child.position(), {10, 2, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    expectNear(child.right(), {0, 1, 0});
    expectNear(parent.inverseTransformPoint(child.position()), {1, 0, 0});
    // A direction is only turned and keeps its length, while a vector also takes the scale, hence
    // 1 here and 2 on the next line.
    expectNear(parent.transformDirection({1, 0, 0}), {0, 1, 0});
    expectNear(parent.transformVector({1, 0, 0}), {0, 2, 0});
    // This is the parent's own origin, so the local position must come out as zero whatever the
    // turn and scale.
    child.setPosition({10, 0, 0});
    expectNear(child.localPosition(), {0, 0, 0});
}

TEST_F(Hierarchy, ReparentingKeepsOrResetsWorldPlacement) {
    Transform& other = w.createObject("other").transform();
    other.setLocalPosition({0, 5, 0});
    // The new parent has no turn or scale and sits at (0, 5, 0), so keeping world (10, 2, 0) makes
    // the local position (10, -3, 0), the value checked after the next reparenting.
    child.setParent(&other, true);
    expectNear(child.position(), {10, 2, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    child.setParent(&parent, false);
    expectNear(child.localPosition(), {10, -3, 0}); // local values kept from under `other`
    child.setParent(nullptr, true);
    EXPECT_EQ(child.parent(), nullptr);
}

// Readers skip what has not moved since they last looked: every way of moving a transform, its
// parent's or an ancestor's, must show; looking must not.
TEST_F(Hierarchy, AChangeStampShowsEveryMoveOfTheTransformOrItsAncestors) {
    Transform& other = w.createObject("other").transform();
    Transform& grandchild = w.createObject("grandchild", &child).transform();
    struct Case {
        const char* name;
        std::function<void()> change;
        // `childChanged` is tested on the grandchild, so each change to the child or parent has to
        // show through at least one level of ancestors.
        bool childChanged, otherChanged;
    };
    // The cases share one hierarchy and run in this order, each starting from what the last one
    // left: the child is moved under `other` and only then detached. Reordering them changes what
    // they test.
    const Case cases[] = {
        {"nothing but reading", [&] { (void)grandchild.position(), (void)child.lossyScale(); }, false, false},
        {"the child's local position", [&] { child.setLocalPosition({2, 0, 0}); }, true, false},
        {"the child's world rotation", [&] { child.setRotation(quatFromEuler({0, 30, 0})); }, true, false},
        {"the child's scale", [&] { child.setLocalScale({1, 3, 1}); }, true, false},
        {"the parent's position", [&] { parent.setPosition({0, 1, 0}); }, true, false},
        {"a turn about a point", [&] { parent.rotateAround({0, 0, 0}, {0, 1, 0}, 10); }, true, false},
        {"another object", [&] { other.translate({1, 0, 0}); }, false, true},
        {"a new parent, keeping the world placement", [&] { child.setParent(&other, true); }, true, false},
        {"a new parent, keeping the local values", [&] { child.setParent(nullptr, false); }, true, false},
    };
    for (const Case& c : cases) {
        // Taken before the change, so that only this case's change can count as newer.
        const std::uint64_t seen = Transform::stampNow();
        c.change();
        EXPECT_EQ(c.childChanged, grandchild.changedSince(seen)) << c.name;
        EXPECT_EQ(c.otherChanged, other.changedSince(seen)) << c.name;
        // Measured against the present stamp, nothing is newer, even though the transform was just
        // moved and looked at.
        EXPECT_FALSE(grandchild.changedSince(Transform::stampNow())) << c.name;
    }
}

TEST_F(Hierarchy, RotateAroundAPointMovesAndTurns) {
    Transform& t = w.createObject("t").transform();
    t.setPosition({2, 0, 0});
    // The offset from the pivot, (1, 0, 0), turns into (0, 1, 0), which puts the object at (1, 1,
    // 0); its own axes turn by the same angle.
    t.rotateAround({1, 0, 0}, {0, 0, 1}, 90);
    expectNear(t.position(), {1, 1, 0});
    expectNear(t.right(), {0, 1, 0});
}

} // namespace
} // namespace yb::test
