/*
 * Plays a sprite animation of three pictures, lasting 0.125, 0.25 and 0.375 s, in a small world
 * and checks the frame index, the time spent in the frame and the picture on the renderer. Most
 * tests take the step that play() returns, hand it to the animator's m_delAnimUpdate and then run
 * the world in frames of 1/16 s. The step works on the animation object itself, so durations and
 * loop mode are set before play() and the results are read back from the same object.
 */
#include "toolkit/frame_animation.h"

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// Binary fractions, so frame changes land on exact steps.
constexpr float kDt = 0.0625f;

// A sprite object with an animator and an animation of three pictures.
class FrameAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& o = w.createObject("hero");
        renderer = &o.addComponent<SpriteRenderer>();
        animator = &o.addComponent<SpriteAnimator>();
        anim.name = "walk";
        for (float d : {0.125f, 0.25f, 0.375f}) {
            pictures.push_back(std::make_shared<Picture>());
            // The durations are 2, 4 and 6 steps of kDt. The fixture keeps its own pointer to each
            // picture, so shown() can compare addresses.
            anim.m_arSpriteFrames.push_back({Res<Picture>(pictures.back()), d});
        }
    }
    // Which of the three pictures the renderer shows; -1 for another.
    int shown() const {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (renderer->sprite.get() == pictures[i].get()) return static_cast<int>(i);
        return -1;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kDt);
    }

    // Declared before the world, so it is built first and destroyed after it.
    test::LogCapture log;
    World w;
    SpriteRenderer* renderer = nullptr;
    SpriteAnimator* animator = nullptr;
    SpriteAnimation anim;
    std::vector<std::shared_ptr<Picture>> pictures;
};

TEST_F(FrameAnimation, StartFrameForAnOffset) {
    // Durations become 0.1, 0.2 and 0.3 s, a round of 0.6 s. Offset 0.25 passes the first frame
    // and leaves 0.15 in the second; 6.25 is ten rounds plus the same 0.25. An offset right on a
    // frame's end, such as 0.1, still belongs to that frame.
    for (int i = 0; i < 3; ++i) anim.m_arSpriteFrames[i].m_fDuration = 0.1f * (i + 1);
    struct Case {
        float offset;
        int frame;
        float elapsed;
    } cases[] = {
        {0.0f, 0, 0.0f},   {0.05f, 0, 0.05f}, {0.1f, 0, 0.1f}, {0.25f, 1, 0.15f},
        {0.7f, 0, 0.1f},   {0.65f, 0, 0.05f}, {6.25f, 1, 0.15f}, // whole rounds wrap away
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(anim.play(renderer, c.offset, nullptr)) << c.offset;
        EXPECT_EQ(c.frame, anim.m_iCurrentFrameIndex) << "offset " << c.offset;
        // Multiples of 0.1 are not exact in binary, and wrapping ten rounds adds to the error,
        // hence the tolerance.
        EXPECT_NEAR(c.elapsed, anim.m_fFrameTime, 1e-4f) << "offset " << c.offset;
        EXPECT_EQ(c.frame, shown()) << "offset " << c.offset;
    }
}

TEST_F(FrameAnimation, FramesWithoutLengthStartAtTheFirstInsteadOfSearchingForever) {
    // With a round of zero length, taking whole rounds off the offset would never bring it down.
    for (auto& f : anim.m_arSpriteFrames) f.m_fDuration = 0;
    ASSERT_TRUE(anim.play(renderer, 1.0f, nullptr));
    EXPECT_EQ(0, anim.m_iCurrentFrameIndex);
}

TEST_F(FrameAnimation, NonLoopingFinishesOnceAndRestsOnTheLastFrame) {
    int finished = 0;
    animator->m_delAnimUpdate = anim.play(renderer, 0.0f, [&] { ++finished; });
    // 0.75 s of frames at 1/16 s, plus one step per frame change: 12 + 3 steps.
    frames(14);
    EXPECT_EQ(0, finished);
    EXPECT_EQ(2, shown());
    frames(1);
    EXPECT_EQ(1, finished);
    EXPECT_EQ(3, anim.m_iCurrentFrameIndex) << "one past the last";
    EXPECT_EQ(2, shown()) << "the last frame stays shown";
    // The index is now past the end of the frame list, so a further step must neither read a frame
    // with it nor call back again.
    frames(40);
    EXPECT_EQ(1, finished) << "stepping a finished animation changes nothing";
    EXPECT_EQ(3, anim.m_iCurrentFrameIndex);
}

TEST_F(FrameAnimation, LoopStartsAgainWithoutTheFinishCallback) {
    int finished = 0;
    anim.m_eLoopMode = TLAnimation::LoopMode::Loop;
    animator->m_delAnimUpdate = anim.play(renderer, 0.0f, [&] { ++finished; });
    // One full round is 12 steps of time plus 3 frame changes, the last of which goes back to
    // frame 0 with no time carried over.
    frames(15);
    EXPECT_EQ(0, anim.m_iCurrentFrameIndex);
    EXPECT_FLOAT_EQ(0.0f, anim.m_fFrameTime);
    EXPECT_EQ(0, shown());
    frames(30);
    EXPECT_EQ(0, finished);
}

TEST_F(FrameAnimation, TimeIsScaledGameTime) {
    animator->m_delAnimUpdate = anim.play(renderer, 0.0f, nullptr);
    // Frames still run and the step is still called, but no game time passes.
    w.setTimeScale(0);
    frames(20);
    EXPECT_EQ(0, shown());
    EXPECT_FLOAT_EQ(0.0f, anim.m_fFrameTime);
}

TEST_F(FrameAnimation, StoppedStaysOnFrameZeroUntilResumed) {
    animator->m_delAnimUpdate = anim.play(renderer, 0.25f, nullptr);
    // Offset 0.25 had started in the second frame; stopping goes back to the first, and a later
    // play() does not lift the stop.
    anim.stop();
    EXPECT_EQ(0, shown());
    animator->m_delAnimUpdate = anim.play(renderer, 0.0f, nullptr);
    frames(10);
    EXPECT_EQ(0, shown());
    anim.resume();
    // Two steps use up the first frame's 0.125 s and the third changes the picture.
    frames(3);
    EXPECT_EQ(1, shown());
}

TEST_F(FrameAnimation, PlayWithoutRendererOrFramesLogsAndKeepsTheOldAnimation) {
    animator->playAnimation(anim);
    SpriteAnimation other;
    other.name = "jump";
    animator->playAnimation(other);
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_EQ("Can't play SpriteAnimation 'jump' because it has no Frames!", log.errors[0]);
    // The copy has frames, so the missing renderer is the one reason left for it to be refused.
    SpriteAnimation loose = anim;
    loose.name = "run";
    loose.m_spriteRenderer = nullptr;
    EXPECT_FALSE(loose.play(0.0f, nullptr));
    ASSERT_EQ(2u, log.errors.size());
    EXPECT_EQ("Can't play SpriteAnimation 'run' because it has no SpriteRenderer!", log.errors[1]);
    frames(3);
    EXPECT_EQ(1, shown()) << "walk still steps";
}

TEST_F(FrameAnimation, AStepOutlivingItsAnimationDoesNothing) {
    // Held on the heap so that it can be destroyed while the animator still holds its step.
    auto temp = std::make_unique<SpriteAnimation>(anim);
    animator->m_delAnimUpdate = temp->play(renderer, 0.0f, nullptr);
    temp.reset();
    // Three steps would be enough to reach the second picture, so staying on the first shows that
    // nothing was stepped.
    frames(5);
    EXPECT_EQ(0, shown());
}

TEST_F(FrameAnimation, DirectionMirrorsOnlyOnAChange) {
    animator->setDirection(Direction2D::Left);
    // Mirroring again on the repeated call would turn the scale back to 1.
    animator->setDirection(Direction2D::Left);
    EXPECT_FLOAT_EQ(-1.0f, animator->transform().localScale().x);
    animator->setDirection(Direction2D::Right);
    EXPECT_FLOAT_EQ(1.0f, animator->transform().localScale().x);
}

TEST_F(FrameAnimation, SetSpriteShowsUntilTheNextFrame) {
    auto other = std::make_shared<Picture>();
    animator->setSprite(Res<Picture>(other));
    EXPECT_EQ(other.get(), renderer->sprite.get());
}

} // namespace
} // namespace yb
