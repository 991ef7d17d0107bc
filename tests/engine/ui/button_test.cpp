/*
 * Tests how a press travels from a screen point through the UI hit test to the operations bound on
 * a button. The fixture's button() builds a sprite, a separate object carrying a Clicker, and a
 * UiButton whose click list points at the Clicker's "hit". Each click therefore leaves a tag in
 * clicks, so the tests can check which button fired and in what order. A log sink gathers error
 * messages in errors for the tests that bind something wrong.
 */
#include "ui_fixture.h"

#include <string>

namespace yb::test {
namespace {

class Clicker : public Behaviour {
    YB_COMPONENT(Clicker)
public:
    // Must be set before "hit" runs, since the operation dereferences it without a check; button()
    // does so.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.op("hit", [this] { journal->push_back(tag); });
    }
};

class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        // setLogSink hands back the sink it replaces. The lambda captures this, so the destructor
        // has to put the old sink back before the fixture goes away.
        previousSink = setLogSink([this](LogLevel l, std::string_view t) {
            if (l == LogLevel::Error) errors.emplace_back(t);
        });
    }
    ~ButtonTest() override { setLogSink(previousSink); }

    UiButton& button(std::string name, glm::vec2 pos, glm::vec2 size, std::string tag,
                     SceneObject* parent = nullptr) {
        auto& sprite = widget<UiSprite>(name, pos, size, parent);
        auto& handler = make(name + " Handler").addComponent<Clicker>();
        handler.journal = &clicks;
        handler.tag = std::move(tag);
        auto& b = sprite.object().addComponent<UiButton>();
        b.m_arOnClick.push_back({Ref<Component>(&handler), "hit"});
        return b;
    }
    // Pixel of a UI point on the default 1280 x 720 screen.
    static glm::vec2 at(float x, float y) { return {640 + x, 360 + y}; }

    std::vector<std::string> clicks, errors;
    LogSink previousSink;
};

TEST_F(ButtonTest, AClickReachesTheBoundOperation) {
    UiButton& b = button("Play", {300, -100}, {200, 80}, "play");
    b.transform().setLocalScale({0.5f, 0.5f, 1});
    // At half scale the rectangle is 100 x 40, so the tap goes to wherever the widget itself says
    // its centre is on the screen.
    tap(*b.object().getComponent<Widget>()->screenCenter());
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
    b.transform().setLocalScale({1, 1, 1});
    b.transform().setLocalPosition({0, 0, 0});
    clicks.clear();
    // Back at full scale the half extents are 100 and 40, so (90, 30) hits. At half scale they
    // would be 50 and 20 and it would miss.
    tap(at(90, 30));
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
    tap(at(120, 0)); // outside the rectangle
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ButtonTest, OnlyTheUpperOfTwoOverlappingButtonsIsClicked) {
    UiButton& lower = button("Lower", {0, 0}, {200, 200}, "lower");
    UiButton& upper = button("Upper", {50, 0}, {200, 200}, "upper");
    upper.object().getComponent<Widget>()->m_iDepth = 1;
    tap(at(100, 0)); // inside both
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
    // The upper button spans x from -50 to 150, so -90 lies outside it but within the lower one's
    // -100 to 100.
    tap(at(-90, 0)); // only in the lower one
    EXPECT_EQ(clicks, (std::vector<std::string>{"upper", "lower"}));

    // A higher panel wins over widget depth; a blocking background takes the press for itself.
    auto& modal = make("Modal").addComponent<UiPanel>();
    modal.m_iDepth = 2;
    widget<UiSprite>("Back", {0, 0}, {1280, 720}, &modal.object()).m_bBlockPresses = true;
    tap(at(100, 0));
    EXPECT_EQ(clicks.size(), 2u);
    (void)lower;
}

TEST_F(ButtonTest, PressingShowsThePressedLookAndReleasingElsewhereDoesNotClick) {
    UiButton& b = button("Play", {0, 0}, {200, 80}, "play");
    auto* look = b.object().getComponent<Widget>();
    look->setColor({0.8f, 0.1f, 0.2f, 1}); // a berry-red button
    b.onCreate();                          // takes its resting look from the widget again
    b.m_colPressed = {0.5f, 0.5f, 0.5f, 1};
    b.m_colHover = {0.8f, 0.8f, 0.8f, 1};
    moveTo(at(0, 0));
    EXPECT_EQ(b.state(), UiButtonState::Hover);
    // The hover colour multiplies the resting one: red 0.8 * 0.8 = 0.64, green 0.08, blue 0.16, so
    // the hue survives.
    EXPECT_EQ(look->color(), b.normalColor() * b.m_colHover) << "darker red, not grey";
    press(at(0, 0));
    EXPECT_EQ(b.state(), UiButtonState::Pressed);
    EXPECT_EQ(look->color(), b.normalColor() * b.m_colPressed);
    // x = 300 is beyond the half width of 100. The look drops to normal while the pointer is still
    // held down.
    moveTo(at(300, 0));
    EXPECT_EQ(b.state(), UiButtonState::Normal);
    release(at(300, 0));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(look->color(), b.normalColor());
}

TEST_F(ButtonTest, InactiveOrDisabledButtonsTakeNoPresses) {
    UiButton& lower = button("Lower", {0, 0}, {200, 200}, "lower");
    UiButton& upper = button("Upper", {0, 0}, {200, 200}, "upper");
    upper.object().getComponent<Widget>()->m_iDepth = 1;
    // The upper button has the greater depth and would win if it could take presses, so "lower"
    // twice shows that both ways of switching it off let the press through.
    upper.setEnabled(false);
    tap(at(0, 0));
    upper.setEnabled(true);
    upper.object().setActive(false);
    tap(at(0, 0));
    EXPECT_EQ(clicks, (std::vector<std::string>{"lower", "lower"}));
    (void)lower;
}

TEST_F(ButtonTest, BrokenBindingsAreReportedAndTheRestStillRun) {
    UiButton& b = button("Play", {0, 0}, {200, 80}, "play");
    auto& other = make("Other").addComponent<Clicker>();
    // Both inserts go to the front, so the list ends up as empty target, unknown operation, valid
    // binding. The errors come in that order, and the valid one still has to run last.
    b.m_arOnClick.insert(b.m_arOnClick.begin(), {Ref<Component>(&other), "missing"});
    b.m_arOnClick.insert(b.m_arOnClick.begin(), {Ref<Component>(), "hit"});
    int listened = 0;
    b.onClicked.push_back([&] { ++listened; });
    tap(at(0, 0));
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
    EXPECT_EQ(listened, 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "button 'UI Root/Play': the target of 'hit' is missing");
    EXPECT_EQ(errors[1], "button 'UI Root/Play': Clicker has no operation 'missing'");

    // No tap is needed here: adding the button to an object without a widget reports the error at
    // once.
    make("Bare").addComponent<UiButton>();
    EXPECT_EQ(errors.back(), "button 'UI Root/Bare': no widget on its object to press");
}

TEST_F(ButtonTest, ClickIsABindableOperationToo) {
    UiButton& b = button("Play", {0, 0}, {200, 80}, "play");
    EXPECT_TRUE(invokeOperation(b, "click"));
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

} // namespace
} // namespace yb::test
