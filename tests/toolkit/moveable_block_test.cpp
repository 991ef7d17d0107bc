// The sliding block: which way a swipe sends it, where it comes to rest, what a locked axis and
// a swipe during a slide do. Blocks of 1 x 1 cells sit a little under their footprint, as in
// the games.
#include "toolkit/moveable_block.h"

#include "engine/physics.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace yb {
namespace {

constexpr float kSpeed = 8.0f;

class MoveableBlockTest : public ::testing::Test {
protected:
    // A block whose body may move along the axes not frozen in `lock`.
    MoveableBlock& block(const std::string& name, glm::vec3 at, glm::vec3 size = {0.94f, 0.5f, 0.94f},
                         Constraints lock = {}) {
        SceneObject& o = w.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        auto& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        lock.freezePositionY = lock.freezeRotationX = lock.freezeRotationY = lock.freezeRotationZ = true;
        body.setConstraints(lock);
        auto& b = o.addComponent<MoveableBlock>();
        b.m_fForce = kSpeed;
        return b;
    }
    // A static obstacle.
    void wall(glm::vec3 at, glm::vec3 size) {
        SceneObject& o = w.createObject("Wall");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i)
            w.frame(kFixedStep);
    }
    static glm::vec2 ground(const MoveableBlock& b) {
        const glm::vec3 p = b.transform().position();
        return {p.x, p.z};
    }

    World w;
};

TEST_F(MoveableBlockTest, ASwipeGoesAlongItsDominantAxisAtTheBlocksSpeed) {
    struct Case {
        glm::vec3 swipe;
        bool moves;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {{0.3f, 0.1f, 0.0f}, true, {kSpeed, 0, 0}},
        {{-0.2f, 0.05f, 0.0f}, true, {-kSpeed, 0, 0}},
        {{0.1f, -0.3f, 0.0f}, true, {0, 0, -kSpeed}},
        {{0.2f, 0.2f, 0.0f}, true, {0, 0, kSpeed}},   // a tie goes along the vertical
        {{0.011f, 0.0f, 0.0f}, true, {kSpeed, 0, 0}},
        {{0.01f, -0.01f, 5.0f}, false, {0, 0, 0}},   // at most 1% either way, z ignored
        {{0.0f, 0.0f, 0.0f}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("swipe ({}, {})", c.swipe.x, c.swipe.y));
        MoveableBlock& b = block("Block", {0, 0, 0});
        EXPECT_EQ(c.moves, b.bMove(c.swipe, false));
        const glm::vec3 v = b.m_rigidThis->velocity();
        EXPECT_NEAR(c.velocity.x, v.x, 1e-4f);
        EXPECT_NEAR(c.velocity.z, v.z, 1e-4f);
        EXPECT_EQ(0.0f, v.y);
        w.destroy(b.object());
    }
}

TEST_F(MoveableBlockTest, SnapGoesToTheNearestHalfUnitInXAndZ) {
    struct Case {
        float from, to;
    };
    MoveableBlock& b = block("Block", {0, 0, 0});
    for (const Case c : {Case{2.25f, 2.0f}, Case{2.75f, 3.0f}, Case{2.3f, 2.5f}, Case{2.5f, 2.5f}, Case{-2.3f, -2.5f},
                         Case{-2.2f, -2.0f}, Case{-0.6f, -0.5f}, Case{0.1f, 0.0f}, Case{-0.74f, -0.5f}}) {
        SCOPED_TRACE(c.from);
        b.transform().setPosition({c.from, 0.37f, -c.from});
        b.snap();
        EXPECT_EQ(glm::vec3(c.to, 0.37f, -c.to), b.transform().position());
    }
}

// A board row from x = -3 to 3 between two walls; the block starts at each cell and slides
// right into the wall, or into a second block that is locked across the row or free along it
// (the bump must not shift it off its cell).
TEST_F(MoveableBlockTest, ASlideStopsAtTheObstacleOnTheGridAndAtRest) {
    enum class Other { None, Across, Along };
    wall({-3.5f, 0, 0}, {1, 1, 3});
    wall({3.5f, 0, 0}, {1, 1, 3});
    for (const Other kind : {Other::None, Other::Across, Other::Along}) {
        const float stop = kind == Other::None ? 2.5f : 0.5f;
        for (float start = -2.5f; start < stop; start += 1.0f) {
            SCOPED_TRACE(fmt::format("from {} with other {}", start, static_cast<int>(kind)));
            MoveableBlock* other = nullptr;
            if (kind != Other::None) {
                Constraints lock;
                lock.freezePositionX = kind == Other::Across;
                lock.freezePositionZ = kind == Other::Along;
                other = &block("Other", {1.5f, 0, 0}, {0.94f, 0.5f, 0.94f}, lock);
            }
            MoveableBlock& b = block("Block", {start, 0, 0});
            ASSERT_TRUE(b.bMove({0.5f, 0, 0}, false));
            run(1.5f);
            EXPECT_EQ(glm::vec2(stop, 0.0f), ground(b));
            EXPECT_EQ(glm::vec3(0.0f), b.m_rigidThis->velocity());
            if (other) {
                EXPECT_EQ(glm::vec2(1.5f, 0.0f), ground(*other));
                EXPECT_EQ(glm::vec3(0.0f), other->m_rigidThis->velocity());
                w.destroy(other->object());
            }
            w.destroy(b.object());
            run(0.1f);
        }
    }
}

TEST_F(MoveableBlockTest, ABlockLockedAlongAnAxisDoesNotMoveAlongIt) {
    Constraints lockX;
    lockX.freezePositionX = true;
    MoveableBlock& b = block("Upright", {0.5f, 0, 1.0f}, {0.94f, 0.5f, 1.94f}, lockX);
    b.bMove({0.4f, 0.1f, 0}, false);
    run(0.5f);
    EXPECT_EQ(glm::vec2(0.5f, 1.0f), ground(b));
    EXPECT_TRUE(b.bMove({0.1f, -0.4f, 0}, false)); // along its free axis it slides
    run(0.2f);
    EXPECT_LT(ground(b).y, 0.0f);
}

// A swipe upwards 0.1 s into a slide to the right wall follows once the block stops, if that is
// within 0.4 s of the swipe: 3 cells take 0.375 s at 8 a second, 5 cells 0.625 s.
TEST_F(MoveableBlockTest, ASwipeDuringASlideFollowsOnlyWithinTheCacheTime) {
    struct Case {
        float start;
        bool follows;
    };
    wall({3.5f, 0, 0}, {1, 1, 9});
    for (const Case c : {Case{-0.5f, true}, Case{-2.5f, false}}) {
        SCOPED_TRACE(fmt::format("from {}", c.start));
        MoveableBlock& b = block("Block", {c.start, 0, 0});
        b.bMove({0.5f, 0, 0}, false);
        run(0.1f);
        EXPECT_FALSE(b.bMove({0.0f, 0.3f, 0}, true));
        run(1.0f);
        const glm::vec2 at = ground(b);
        EXPECT_EQ(2.5f, at.x);
        if (c.follows)
            EXPECT_GT(at.y, 3.0f);
        else
            EXPECT_EQ(0.0f, at.y);
        w.destroy(b.object());
        run(0.1f);
    }
}

TEST_F(MoveableBlockTest, ASwitchedOffBlockForgetsItsContactsAndABodylessOneIsReported) {
    MoveableBlock& b = block("Block", {0, 0, 0});
    wall({0.5f, 0, 0}, {0.5f, 1, 1}); // overlapping: a contact at once
    run(0.1f);
    EXPECT_FALSE(b.m_liColAll.empty());
    b.object().setActive(false);
    EXPECT_TRUE(b.m_liColAll.empty());
    EXPECT_TRUE(b.m_liCol.empty());

    std::vector<std::string> errors;
    const LogSink previous = setLogSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    SceneObject& bare = w.createObject("Bare");
    auto& lone = bare.addComponent<MoveableBlock>();
    setLogSink(previous);
    EXPECT_FALSE(lone.bMove({1, 0, 0}, true));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Bare: MoveableBlock: no Rigidbody on its object", errors[0]);
}

} // namespace
} // namespace yb
