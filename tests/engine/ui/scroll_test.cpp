#include "ui_fixture.h"

namespace yb::test {
namespace {

// A vertical list: a clipped panel at (0, 100) with a drag area, its content, and 10 items
// 100 units apart going down.
class ScrollTest : public UiFixture {
protected:
    void build(bool withCenter = true) {
        SceneObject& view = make("List");
        view.transform().setLocalPosition({0, 100, 0});
        panel = &view.addComponent<UiPanel>();
        panel->m_bClip = true;
        panel->m_rectClip = {-150, -150, 300, 300};
        auto& area = view.addComponent<UiSprite>();
        area.m_v2Size = {300, 300};
        list = &view.addComponent<UiScrollList>();
        SceneObject& content = make("Content", &view);
        grid = &content.addComponent<UiGrid>();
        grid->m_eArrangement = UiArrangement::Vertical;
        grid->m_fCellHeight = 100;
        for (int i = 0; i < 10; ++i) {
            auto& item = widget<UiSprite>("Item " + std::to_string(i), {0, 0}, {280, 90}, &content);
            items.push_back(&item.transform());
        }
        grid->reposition();
        if (withCenter) {
            center = &content.addComponent<UiCenterOnChild>();
            center->m_fSpringStrength = 0; // jump: the tests look at where it ends
        }
    }
    Transform& content() { return *list->content(); }
    static glm::vec2 at(float x, float y) { return {640 + x, 360 + y}; }

    UiPanel* panel = nullptr;
    UiScrollList* list = nullptr;
    UiGrid* grid = nullptr;
    UiCenterOnChild* center = nullptr;
    std::vector<Transform*> items;
};

TEST_F(ScrollTest, GridLaysOutChildrenInCells) {
    build(false);
    EXPECT_EQ(items[3]->localPosition(), glm::vec3(0, -300, 0));
    grid->m_eArrangement = UiArrangement::Horizontal;
    grid->m_fCellWidth = 50;
    grid->m_iMaxPerLine = 4;
    items[1]->object().setActive(false); // takes no cell
    grid->reposition();
    EXPECT_EQ(items[2]->localPosition(), glm::vec3(50, 0, 0));
    EXPECT_EQ(items[5]->localPosition(), glm::vec3(0, -100, 0));
}

TEST_F(ScrollTest, CenterOnChildPutsTheChildAtTheGivenPoint) {
    build();
    center->centerOn(*items[4]);
    glm::vec3 p = items[4]->position();
    EXPECT_NEAR(p.y, panel->worldCenter().y, 1e-3);
    EXPECT_EQ(center->centeredObject(), items[4]);

    center->centerOn(items[7], {0, -20, 0}); // any point: only the list's axis moves
    EXPECT_NEAR(items[7]->position().y, -20, 1e-3);
    EXPECT_NEAR(items[7]->position().x, 0, 1e-3);
}

TEST_F(ScrollTest, CenteringGlidesWithASpring) {
    build();
    center->m_fSpringStrength = 8;
    center->centerOn(*items[2]);
    frame(1);
    float y = items[2]->position().y;
    EXPECT_GT(y, -100);
    EXPECT_LT(y, 100); // on its way, not there yet
    frame(180);
    EXPECT_NEAR(items[2]->position().y, 100, 1e-2);
    EXPECT_FALSE(list->isSpringing());
}

TEST_F(ScrollTest, DragMovesTheListAndReleaseCentresTheNearestChild) {
    build();
    glm::vec3 start = content().localPosition();
    press(at(0, 100));
    moveTo(at(40, 120)); // past the drag threshold
    moveTo(at(40, 240));
    EXPECT_TRUE(list->isDragging());
    // Vertical only: the content follows the pointer's 140 units up.
    EXPECT_NEAR(content().localPosition().y - start.y, 140, 1e-3);
    EXPECT_EQ(content().localPosition().x, start.x);
    // Held still for a while: no fling left, so the item nearest the centre wins.
    for (int i = 0; i < 20; ++i) moveTo(at(40, 240));
    release(at(40, 240));
    EXPECT_FALSE(list->isDragging());
    // Item 1 sat at 100 - 100 + 140 = 140 units, nearest to the centre at 100.
    EXPECT_EQ(center->centeredObject(), items[1]);
    EXPECT_NEAR(items[1]->position().y, 100, 1e-3);
}

TEST_F(ScrollTest, MomentumCarriesOnAfterAFlingAndDiesDown) {
    build(false);
    press(at(0, 100));
    for (int i = 1; i <= 6; ++i) moveTo(at(0, 100 + 30.0f * float(i))); // 30 px a frame
    release(at(0, 280));
    float released = content().localPosition().y;
    EXPECT_GT(list->velocity().y, 1000); // about 1800 units per second
    frame(10);
    float later = content().localPosition().y;
    EXPECT_GT(later, released + 50);
    frame(300);
    EXPECT_EQ(list->velocity(), glm::vec3(0));
    float rest = content().localPosition().y;
    frame(10);
    EXPECT_EQ(content().localPosition().y, rest);
}

TEST_F(ScrollTest, ADragOverAButtonInTheListDoesNotClickIt) {
    build(false);
    int clicks = 0;
    auto& b = items[0]->object().addComponent<UiButton>();
    b.onClicked.push_back([&] { ++clicks; });
    press(at(0, 100)); // item 0 sits at the panel centre
    for (int i = 0; i < 20; ++i) moveTo(at(0, 150)); // then held still: no fling
    release(at(0, 150));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content().localPosition().y, 50, 1e-3);
    tap(at(0, 150)); // item 0 moved up with the list
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ARestrictedListSpringsBackInsideItsPanel) {
    build(false);
    list->m_bRestrictWithinPanel = true;
    const float clipTop = 100 + 150, clipBottom = 100 - 150; // world y of the clip edges
    auto top = [&] { return items[0]->position().y + 45; };
    auto bottom = [&] { return items[9]->position().y - 45; };
    frame(120); // the long list starts below the top edge: it aligns to it
    EXPECT_NEAR(top(), clipTop, 1e-2);

    press(at(0, 100));
    moveTo(at(0, -100)); // pulled down, away from the top
    for (int i = 0; i < 20; ++i) moveTo(at(0, -100));
    release(at(0, -100));
    frame(120);
    EXPECT_NEAR(top(), clipTop, 1e-2);

    press(at(0, 0));
    moveTo(at(0, 20));
    for (int i = 0; i < 100; ++i) moveTo(at(0, 20.0f + 20.0f * float(i))); // flung far up
    release(at(0, 2000));
    frame(240);
    EXPECT_NEAR(bottom(), clipBottom, 1e-2);
}

// The centring step is virtual: a subclass moves the point and calls the base step.
class CenterAbove : public UiCenterOnChild {
    YB_COMPONENT(CenterAbove)
public:
    void centerOn(Transform* target, const glm::vec3& point) override {
        UiCenterOnChild::centerOn(target, point + glm::vec3(0, 50, 0));
    }
};

TEST_F(ScrollTest, ASubclassReplacesTheCentringStep) {
    build(false);
    auto& above = content().object().addComponent<CenterAbove>();
    above.m_fSpringStrength = 0;
    above.recenter(); // item 0 is nearest to the centre
    EXPECT_NEAR(items[0]->position().y, 150, 1e-3);
}

} // namespace
} // namespace yb::test
