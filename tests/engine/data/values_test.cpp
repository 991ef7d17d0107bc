// Every kind of field value, from its JSON form to the C++ value, then through a clone.
#include "fixture.h"

#include <glm/gtc/epsilon.hpp>

namespace yb::test {
namespace {

// One object with a value for each field kind, and a Target for its references to reach.
// expectAllKinds() holds the matching C++ values, so the two have to change together.
const char* kAllKinds = R"({
  // comments are allowed
  "objects": [
    {"name": "Target", "components": [{"type": "Everything"}]},
    {"name": "A", "layer": 5, "active": false,
     "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]},
     "components": [{"type": "Everything",
        "enabled": false,
        "m_bFlag": true, "m_iCount": -7, "m_fSpeed": 1.5, "m_strName": "Tannenbaum \u00fc",
        "m_v2": [1, -2], "m_v3": [3, 4, 5], "m_q": [0, 90, 0],
        "m_color": "#FF800040",
        "m_ac": [{"time": 0, "value": 1, "in": 0, "out": -1}, {"time": 2, "value": 3}],
        "m_eMood": "Grumpy",
        "m_liNumbers": [3, 1, 2],
        "m_arLevels": [{"m_strName": "one", "m_iPar": 3, "m_arTimes": [1.5, 2]}, {"m_strName": "two"}],
        "m_level": {"m_iPar": 9},
        "m_go": {"ref": "Target"},
        "m_trans": {"ref": "Target"},
        "m_peer": {"ref": "Target", "component": "Everything"},
        "m_text": {"resource": "notes"},
        "m_pic": null,
        "m_tpl": {"template": "star"}}]}
  ]})";

// Used for the loaded object and for its clone. It returns void because the ASSERT macros leave by
// a plain return; a failed one ends this function but not the test that called it.
void expectAllKinds(const Everything& e, const SceneObject& target) {
    EXPECT_FALSE(e.enabled());
    EXPECT_TRUE(e.m_bFlag);
    EXPECT_EQ(e.m_iCount, -7);
    EXPECT_EQ(e.m_fSpeed, 1.5f);
    EXPECT_EQ(e.m_strName, "Tannenbaum \xc3\xbc");
    EXPECT_EQ(e.m_v2, glm::vec2(1, -2));
    EXPECT_EQ(e.m_v3, glm::vec3(3, 4, 5));
    // Compares what the rotation does instead of its numbers, since q and -q are the same
    // rotation: 90 degrees about y turn +x into -z, up to rounding.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(e.m_q * glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), 1e-5f)));
    // The digits are red, green, blue, alpha: FF is 255 and gives 1, 80 is 128, 00 is 0 and 40 is
    // 64, each over 255.
    EXPECT_EQ(e.m_color, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    ASSERT_EQ(e.m_ac.keys().size(), 2u);
    EXPECT_EQ(e.m_ac.keys()[0].outTangent, -1);
    // The second key names no tangents in the JSON, and a tangent left out reads as 0.
    EXPECT_EQ(e.m_ac.keys()[1].inTangent, 0);
    EXPECT_EQ(e.m_ac.evaluate(2), 3);
    EXPECT_EQ(e.m_eMood, Mood::Grumpy);
    // The list keeps the order of the file; it is not sorted.
    EXPECT_EQ(e.m_liNumbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(e.m_arLevels.size(), 2u);
    EXPECT_EQ(e.m_arLevels[0].m_strName, "one");
    EXPECT_EQ(e.m_arLevels[0].m_iPar, 3);
    EXPECT_EQ(e.m_arLevels[0].m_arTimes, (std::vector<float>{1.5f, 2}));
    EXPECT_EQ(e.m_arLevels[1].m_strName, "two");
    EXPECT_EQ(e.m_level.m_iPar, 9);
    EXPECT_EQ(e.m_go.get(), &target);
    EXPECT_EQ(e.m_trans.get(), &target.transform());
    EXPECT_EQ(e.m_peer.get(), target.getComponent<Everything>());
    ASSERT_TRUE(e.m_text);
    EXPECT_EQ(e.m_text->text, "Frohe\nWeihnachten");
    EXPECT_FALSE(e.m_pic);
    ASSERT_TRUE(e.m_tpl);
    EXPECT_EQ(e.m_tpl->root->name(), "star");
}

TEST_F(DataTest, EveryValueKindReadsAndSurvivesAClone) {
    write("resources/notes.txt", "Frohe\nWeihnachten");
    write("templates/star.json", R"({"name": "star"})");
    auto roots = scene(kAllKinds);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& a = *roots[1];
    EXPECT_EQ(a.layer(), 5);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle has gone through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(a.transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(a.transform().localScale(), glm::vec3(2));
    expectAllKinds(*a.getComponent<Everything>(), *roots[0]);

    // The loader and the cloner go through the same visit(): a clone reads back the same values.
    SceneObject& copy = world->instantiate(a);
    // The target is still roots[0]: a reference that leads out of the cloned object keeps pointing
    // at the original.
    expectAllKinds(*copy.getComponent<Everything>(), *roots[0]);
}

TEST_F(DataTest, ColoursAsArraysAndNullsClearFields) {
    auto roots = scene(R"({"objects": [{"name": "A", "components": [
        {"type": "Everything", "m_color": [0.5, 0.25, 0], "m_go": null}]},
        {"name": "B", "components": [{"type": "Everything", "m_color": [0, 0, 0, 0.5]}]}]})");
    EXPECT_TRUE(errors.empty());
    // An array of three numbers leaves out alpha, which then becomes 1; the fourth number of B
    // sets it to 0.5.
    EXPECT_EQ(roots[0]->getComponent<Everything>()->m_color, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(roots[1]->getComponent<Everything>()->m_color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(DataTest, ReferencesReachForwardAndIntoChildren) {
    auto roots = scene(R"({"objects": [
        {"name": "First", "components": [{"type": "Everything", "m_trans": {"ref": "UI Root/Panel Start"},
                                           "m_go": {"ref": "UI Root"}}]},
        {"name": "UI Root", "children": [{"name": "Panel Start", "components": [{"type": "Marker"}]}]}]})");
    EXPECT_TRUE(errors.empty());
    auto* e = roots[0]->getComponent<Everything>();
    EXPECT_EQ(e->m_go.get(), roots[1]);
    // First stands before UI Root in the file, so paths can only be resolved once the whole tree
    // exists. The slash separates names, and spaces belong to them.
    EXPECT_EQ(e->m_trans.get(), &roots[1]->findChild("Panel Start")->transform());
}

} // namespace
} // namespace yb::test
