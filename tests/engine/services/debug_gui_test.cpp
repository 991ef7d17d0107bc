/*
 * Drives the debug GUI through whole world frames against its headless backend, which keeps the
 * widgets of the last frame and takes presses by label. The fixture registers one drawer component
 * with the GUI service; world.frame() calls its onGui while the component is active, and the tests
 * then compare the recorded widgets or the presses the drawer saw. A press is asked for between
 * frames and comes out of the matching button call in the following frame.
 */
#include "engine/services/debug_gui.h"

#include "../core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using test::LogCapture;

// Draws a column of buttons and counts the presses it sees.
class ButtonColumn : public Behaviour, public GuiDrawer {
    YB_COMPONENT(ButtonColumn)
public:
    int m_iButtons = 3;
    std::vector<std::string> pressed;
    void onGui(DebugGui& gui) override {
        // Button k sits at y = 40 * (k + 1), which leaves the first row to the label: on an 800
        // wide screen button 1 is at {0, 80} with size {400, 40}.
        glm::vec2 cell{gui.screenSize().x / 2, 40};
        gui.label("Scenes", {0, 0});
        for (int k = 0; k < m_iButtons; ++k) {
            std::string label = "Level " + std::to_string(k);
            if (gui.button(label, {0, cell.y * static_cast<float>(k + 1)}, cell)) pressed.push_back(label);
        }
    }
};

struct Fixture {
    World world;
    // Both references are obtained from world while the members initialise in declaration order,
    // so world has to stay the first member.
    DebugGui& gui = world.service<DebugGui>();
    ButtonColumn& column = world.createObject("Debug").addComponent<ButtonColumn>();
    Fixture() { gui.addDrawer(column); }
    HeadlessGui& headless() { return *gui.headless(); }
};

TEST(DebugGui, HeadlessRecordsTheFramesWidgets) {
    Fixture f;
    f.headless().setScreenSize({800, 600});
    f.world.frame(1 / 60.0f);
    using K = GuiWidget::Kind;
    // A label is placed by position alone and is recorded with a zero size.
    std::vector<GuiWidget> expected = {{K::Label, "Scenes", {0, 0}, {0, 0}},
                                       {K::Button, "Level 0", {0, 40}, {400, 40}},
                                       {K::Button, "Level 1", {0, 80}, {400, 40}},
                                       {K::Button, "Level 2", {0, 120}, {400, 40}}};
    EXPECT_EQ(f.headless().lastFrame(), expected);

    f.column.m_iButtons = 1;
    f.world.frame(1 / 60.0f);
    EXPECT_EQ(f.headless().lastFrame().size(), 2u) << "each frame starts empty";
}

TEST(DebugGui, PressReachesTheButtonInTheNextFrameOnly) {
    Fixture f;
    EXPECT_FALSE(f.headless().press("Level 1")) << "nothing drawn yet";
    f.world.frame(1 / 60.0f);
    EXPECT_TRUE(f.headless().press("Level 1"));
    EXPECT_FALSE(f.headless().press("Level 9"));
    // press() has only queued the press; the drawer learns of it when it calls button() again.
    EXPECT_TRUE(f.column.pressed.empty());
    f.world.frame(1 / 60.0f);
    EXPECT_EQ(f.column.pressed, (std::vector<std::string>{"Level 1"}));
    f.world.frame(1 / 60.0f);
    EXPECT_EQ(f.column.pressed.size(), 1u);
}

TEST(DebugGui, OnlyActiveDrawersDrawAndDestroyedOnesAreDropped) {
    Fixture f;
    // The object's active flag and the component's enabled flag each suffice to silence the
    // drawer. With both on, the frame holds four widgets: the label and three buttons.
    f.column.object().setActive(false);
    f.world.frame(1 / 60.0f);
    EXPECT_TRUE(f.headless().lastFrame().empty());
    f.column.object().setActive(true);
    f.column.setEnabled(false);
    f.world.frame(1 / 60.0f);
    EXPECT_TRUE(f.headless().lastFrame().empty());
    f.column.setEnabled(true);
    f.world.frame(1 / 60.0f);
    EXPECT_EQ(f.headless().lastFrame().size(), 4u);

    // Nothing unregisters the drawer by hand, so the GUI itself has to stop calling it once its
    // object is destroyed.
    f.world.destroy(f.column.object());
    f.world.frame(1 / 60.0f);
    EXPECT_TRUE(f.headless().lastFrame().empty());
}

TEST(DebugGui, WidgetsOutsideTheGuiPassDrawNothing) {
    Fixture f;
    LogCapture log;
    EXPECT_FALSE(f.gui.button("Level 0", {0, 0}, {10, 10}));
    f.gui.label("x", {0, 0});
    // One error line for each of the two calls.
    EXPECT_EQ(log.errors.size(), 2u);
    f.world.frame(1 / 60.0f);
    EXPECT_EQ(f.headless().lastFrame().size(), 4u);
}

} // namespace
} // namespace yb
