/*
 * Checks that UI components can be made by name and that a cloned menu keeps its settings. The
 * clone test fills a panel, sprite, label, tween and button with values, instantiates the menu and
 * reads them back from the copy. It ends by clicking the copied button, whose binding has to reach
 * the copied handler.
 */
#include "ui_fixture.h"

namespace yb::test {
namespace {

class Target : public Behaviour {
    YB_COMPONENT(Target)
public:
    // Not declared in visit(), so a copy starts counting from 0 whatever the source has reached.
    int hits = 0;
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.op("hit", [this] { ++hits; });
    }
};

using FieldsTest = UiFixture;

TEST_F(FieldsTest, EveryUiTypeIsRegisteredByName) {
    registerUiComponents();
    for (const char* name : {"UiRoot", "UiPanel", "UiLabel", "UiSprite", "UiTexture", "UiButton", "UiScrollList",
                             "UiCenterOnChild", "UiGrid", "TweenPosition", "TweenScale", "TweenRotation",
                             "TweenAlpha", "TweenColor"}) {
        auto c = ComponentRegistry::instance().make(name);
        // ASSERT rather than EXPECT, because the next line dereferences the component.
        ASSERT_TRUE(c) << name;
        EXPECT_STREQ(c->typeName(), name);
    }
}

// The cloner copies what visit() declares, so a clone shows whether the fields are all there.
TEST_F(FieldsTest, ACloneKeepsWidgetFieldsAndRebindsClicksInsideTheCopy) {
    SceneObject& menu = make("Menu");
    menu.addComponent<UiPanel>().setAlpha(0.5f);
    auto& handler = menu.addComponent<Target>();
    auto& sprite = widget<UiSprite>("Bar", {0, 0}, {120, 30}, &menu);
    sprite.m_eType = UiSpriteType::Filled;
    sprite.m_eFillDirection = UiFillDirection::Radial;
    sprite.setFillAmount(0.3f);
    sprite.m_border = {1, 2, 3, 4};
    sprite.m_iDepth = 7;
    auto& button = sprite.object().addComponent<UiButton>();
    // The target lies inside the menu being cloned, which is what allows the copy to point at its
    // own Target.
    button.m_arOnClick.push_back({Ref<Component>(&handler), "hit"});
    auto& label = widget<UiLabel>("Title", {0, 40}, {200, 40}, &menu);
    label.setText("Tor 1");
    label.setGradient({1, 0, 0, 1}, {0, 1, 0, 1});
    label.m_eEffect = UiTextEffect::Outline;
    auto& tween = label.object().addComponent<TweenScale>();
    tween.m_fDuration = 0.3f;
    tween.m_eStyle = TweenStyle::PingPong;
    tween.to = {2, 2, 1};

    SceneObject& copy = world.instantiate(menu, &root->transform());
    EXPECT_EQ(copy.getComponent<UiPanel>()->alpha(), 0.5f);
    auto* s = copy.findChild("Bar")->getComponent<UiSprite>();
    EXPECT_EQ(s->m_eFillDirection, UiFillDirection::Radial);
    EXPECT_FLOAT_EQ(s->fillAmount(), 0.3f);
    EXPECT_EQ(s->m_border.bottom, 4);
    EXPECT_EQ(s->m_iDepth, 7);
    auto* l = copy.findChild("Title")->getComponent<UiLabel>();
    EXPECT_EQ(l->text(), "Tor 1");
    // Nothing set this flag directly; setGradient() turned it on in the source.
    EXPECT_TRUE(l->m_bGradient);
    EXPECT_EQ(l->m_colGradientBottom, (Color{0, 1, 0, 1}));
    EXPECT_EQ(l->m_eEffect, UiTextEffect::Outline);
    auto* t = copy.findChild("Title")->getComponent<TweenScale>();
    EXPECT_EQ(t->m_eStyle, TweenStyle::PingPong);
    EXPECT_FLOAT_EQ(t->duration(), 0.3f);

    auto* b = copy.findChild("Bar")->getComponent<UiButton>();
    ASSERT_EQ(b->m_arOnClick.size(), 1u);
    // A binding still tied to the source would raise handler.hits to 1 and leave the copy's count
    // at 0.
    b->click();
    EXPECT_EQ(copy.getComponent<Target>()->hits, 1);
    EXPECT_EQ(handler.hits, 0);
}

} // namespace
} // namespace yb::test
