/*
 * Checks how a combo count picks its multiplier from a table, and how a score change turns into
 * text, colours and size on a label. Both tests reuse one component for all their cases, so each
 * case also shows that nothing of the one before it sticks.
 */
#include "gamemode/combo.h"

#include "engine/core.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

TEST(ComboTest, TheLastThresholdReachedGivesTheMultiplier) {
    struct Case {
        std::vector<ComboData> table;
        int count;
        float multiplier;
    };
    const std::vector<ComboData> ordered = {{3, 1.5f}, {6, 2.0f}};
    // With a count of 7 the walk passes 6 and then 3, and the later entry wins: 1.5, not 2.0.
    const std::vector<ComboData> unordered = {{6, 2.0f}, {3, 1.5f}};
    const Case cases[] = {
        {{}, 10, 1.0f},       {ordered, 0, 1.0f},  {ordered, 2, 1.0f},   {ordered, 3, 1.5f},
        {ordered, 5, 1.5f},   {ordered, 6, 2.0f},  {ordered, 40, 2.0f},
        {unordered, 4, 1.0f}, // the walk stops at the first entry above the count
        {unordered, 7, 1.5f},
    };
    World world;
    auto& combo = world.createObject("Combo").addComponent<Combo>();
    for (const Case& c : cases) {
        combo.m_arComboData = c.table;
        combo.m_iCombo = c.count;
        EXPECT_FLOAT_EQ(c.multiplier, combo.fScoreMultiplier()) << "count " << c.count;
    }
    // The last case left the count at 7, so reaching 2 after two increases proves that clear()
    // starts from 0.
    combo.clear();
    combo.increase();
    combo.increase();
    EXPECT_EQ(2, combo.iCombo());
}

TEST(ScoreFeedbackTest, ShowsTheSignedChangeInItsColoursAndSize) {
    struct Case {
        int score;
        const char* text;
        bool good;
        float scale;
    };
    World world;
    auto& object = world.createObject("Feedback");
    auto& label = object.addComponent<UiLabel>();
    auto& feedback = object.addComponent<ScoreFeedback>();
    feedback.m_LabelText = &label;
    // The scale is 0.5 + score / 60: 15 gives 0.75, 60 gives 1.5 and -30 gives 0. A change of 0
    // counts as good and still carries a plus sign.
    for (const Case c : {Case{15, "+15", true, 0.75f}, Case{30, "+30", true, 1.0f}, Case{0, "+0", true, 0.5f},
                         Case{60, "+60", true, 1.5f}, Case{-5, "-5", false, 0.5f - 5.0f / 60.0f},
                         Case{-30, "-30", false, 0.0f}}) {
        feedback.init(c.score);
        EXPECT_EQ(c.text, label.text());
        EXPECT_TRUE(label.m_bGradient);
        EXPECT_EQ(c.good ? feedback.m_colGoodTop : feedback.m_colBadTop, label.m_colGradientTop) << c.score;
        EXPECT_EQ(c.good ? feedback.m_colGoodBottom : feedback.m_colBadBottom, label.m_colGradientBottom);
        EXPECT_FLOAT_EQ(c.scale, object.transform().localScale().x) << c.score;
        // Compares the whole scale with its own x, so y and z must match it.
        EXPECT_EQ(object.transform().localScale(), glm::vec3(object.transform().localScale().x));
    }
}

} // namespace
} // namespace yb
