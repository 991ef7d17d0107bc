/*
 * Checks when a toggleable panel goes active or inactive and when it runs its callbacks. Each test
 * brings a panel to life in a world, calls toggle, lets frames of 1/60 s pass where tweens have to
 * play, then looks at the panel's object and at calls. The callbacks append their names to that
 * shared list, so it shows both which ones ran and in what order.
 */
#include "shell/toggleable_panel.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

class ToggleablePanelTest : public ::testing::Test {
protected:
    // A panel with two slide tweens of 0.3 s and 0.5 s, its behaviour on the panel object itself.
    UIToggleablePanel& makePanel(bool withTweens) {
        auto& object = world.createObject("Panel", nullptr, false);
        object.addComponent<UiPanel>();
        auto& panel = object.addComponent<UIToggleablePanel>();
        if (withTweens) {
            // Different lengths, so that the longest, 0.5 s, can be told from the first and from
            // the sum of 0.8 s.
            for (float duration : {0.3f, 0.5f}) {
                auto& tween = object.addComponent<TweenScale>();
                tween.m_fDuration = duration;
                tween.setEnabled(false);
                panel.m_arTweens.emplace_back(&tween);
            }
        }
        // Comes after the tweens are listed, since the panel takes its delay from them once it is
        // alive.
        world.bringToLife(object);
        return panel;
    }
    void run(double seconds) {
        // Rounds to whole frames: 0.45 s gives 27.5, cut to 27.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            world.frame(1.0f / 60.0f);
    }
    World world;
    std::vector<std::string> calls;
    UIToggleablePanel::ToggleCallback note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(ToggleablePanelTest, TheDelayIsTheLongestTweenAndHidingWaitsForIt) {
    auto& panel = makePanel(true);
    EXPECT_FLOAT_EQ(0.5f, panel.fDelay());
    world.setTimeScale(0); // a frozen game: real time still runs
    panel.toggle(false, note("hidden"));
    run(0.45);
    EXPECT_TRUE(panel.object().activeSelf());
    EXPECT_TRUE(calls.empty());
    // Six more frames make 33, or 0.55 s, just past the 0.5 s tween.
    run(0.1);
    EXPECT_FALSE(panel.object().activeSelf());
    EXPECT_EQ(std::vector<std::string>{"hidden"}, calls);
}

TEST_F(ToggleablePanelTest, ARequestForTheCurrentStateOnlyQueuesItsCallback) {
    auto& panel = makePanel(true);
    panel.toggle(true, note("early"));
    run(1.0);
    EXPECT_TRUE(calls.empty()) << "nothing moved";
    panel.toggle(false, note("hide"));
    run(0.6);
    // The queued callback runs when the next transition ends, ahead of the newer one.
    EXPECT_EQ((std::vector<std::string>{"early", "hide"}), calls);
}

TEST_F(ToggleablePanelTest, ShowingDuringAHideTurnsBackWithoutGoingInactive) {
    auto& panel = makePanel(true);
    panel.toggle(false, note("hide"));
    run(0.2);
    panel.toggle(true, note("show"));
    // Looks after each frame, since a panel that went off and came back would pass a check made
    // only at the end.
    for (int i = 0; i < 60; ++i) {
        world.frame(1.0f / 60.0f);
        ASSERT_TRUE(panel.object().activeSelf()) << "frame " << i;
    }
    EXPECT_EQ((std::vector<std::string>{"hide", "show"}), calls);
    for (auto& tween : panel.m_arTweens)
        EXPECT_FLOAT_EQ(1.0f, tween->timeFactor()) << "played forward to the end";
}

TEST_F(ToggleablePanelTest, APanelHiddenInTheSceneShowsOnItsFirstToggle) {
    auto& object = world.createObject("Hidden", nullptr, false);
    object.setActive(false);
    object.addComponent<UiPanel>();
    auto& tween = object.addComponent<TweenScale>();
    tween.m_fDuration = 0.4f;
    auto& panel = object.addComponent<UIToggleablePanel>();
    panel.m_arTweens.emplace_back(&tween);
    world.bringToLife(object);
    panel.toggle(true, note("shown"));
    // No frame has run yet: the object is activated inside toggle itself.
    EXPECT_TRUE(object.activeSelf());
    EXPECT_FLOAT_EQ(0.4f, panel.fDelay()) << "measured once it came to life";
    run(0.5);
    EXPECT_EQ(std::vector<std::string>{"shown"}, calls);
}

TEST_F(ToggleablePanelTest, WithoutTweensItSwitchesWithinTheCall) {
    auto& panel = makePanel(false);
    // Given no target state, toggle flips the current one.
    panel.toggle(note("first"));
    EXPECT_FALSE(panel.object().activeSelf());
    EXPECT_EQ(std::vector<std::string>{"first"}, calls);
    panel.toggle(note("second"));
    EXPECT_TRUE(panel.object().activeSelf());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
}

} // namespace
} // namespace yb
