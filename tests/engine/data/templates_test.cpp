// Templates: prototype hierarchies with their own references, instances with overrides.
#include "fixture.h"

namespace yb::test {
namespace {

// A mole whose root points at its own hat; the hat carries a Marker.
const char* kMole = R"({"name": "mole", "components": [
    {"type": "Everything", "m_iCount": 1, "m_peer": {"ref": "mole/Hat", "component": "Everything"},
     "m_trans": {"ref": "mole/Hat"}}],
  "children": [{"name": "Hat", "transform": {"position": [0, 1, 0]},
                "components": [{"type": "Everything", "m_iCount": 1}, {"type": "Marker", "m_iId": 4}]}]})";

class Templates : public DataTest {
protected:
    Templates() { write("templates/mole.json", kMole); }
};

TEST_F(Templates, LoadAsPrototypesWithInnerReferences) {
    auto tpl = resources().load<Template>("mole");
    ASSERT_TRUE(tpl);
    EXPECT_TRUE(errors.empty());
    SceneObject& root = *tpl->root;
    EXPECT_TRUE(root.isPrototype());
    SceneObject* hat = root.findChild("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->isPrototype());
    EXPECT_EQ(root.getComponent<Everything>()->m_peer.get(), hat->getComponent<Everything>());
    EXPECT_TRUE(world->roots().empty());
}

TEST_F(Templates, InstancesTakeOverridesAndRemapInnerReferences) {
    auto roots = scene(R"({"objects": [
        {"name": "Other", "components": [{"type": "Everything", "m_trans": {"ref": "Mole 1/Hat"}}]},
        {"template": "mole", "name": "Mole 1", "layer": 3, "transform": {"position": [5, 0, 0]},
         "overrides": [
            {"path": "Hat", "type": "Everything", "m_iCount": 5, "m_go": {"ref": "Other"}},
            {"path": "Hat", "type": "Marker", "m_iId": 8},
            {"path": "Hat", "type": "Transform", "scale": [3, 3, 3]}]},
        {"template": "mole"}]})");
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(roots.size(), 3u);
    SceneObject& mole = *roots[1];
    EXPECT_EQ(mole.name(), "Mole 1");
    EXPECT_FALSE(mole.isPrototype());
    EXPECT_EQ(mole.layer(), 3);
    EXPECT_EQ(mole.transform().position(), glm::vec3(5, 0, 0));
    SceneObject* hat = mole.findChild("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(hat->transform().localScale(), glm::vec3(3));
    auto* hatE = hat->getComponent<Everything>();
    EXPECT_EQ(hatE->m_iCount, 5);
    EXPECT_EQ(hatE->m_go.get(), roots[0]);
    EXPECT_EQ(hat->getComponent<Marker>()->m_iId, 8);
    // Inner references point at the copy, not the prototype.
    EXPECT_EQ(mole.getComponent<Everything>()->m_peer.get(), hatE);
    EXPECT_EQ(mole.getComponent<Everything>()->m_iCount, 1);
    // A scene object may point into an instance.
    EXPECT_EQ(roots[0]->getComponent<Everything>()->m_trans.get(), &hat->transform());
    // An unnamed instance keeps the template's name; the template itself is untouched.
    EXPECT_EQ(roots[2]->name(), "mole");
    EXPECT_EQ(roots[2]->findChild("Hat")->getComponent<Marker>()->m_iId, 4);
    auto tpl = resources().load<Template>("mole");
    EXPECT_EQ(tpl->root->findChild("Hat")->getComponent<Everything>()->m_iCount, 1);
}

TEST_F(Templates, NestedInstancesInsideATemplate) {
    write("templates/garden.json", R"({"name": "garden", "children": [
        {"template": "mole", "name": "Left", "overrides": [{"type": "Everything", "m_iCount": 2}]},
        {"template": "mole", "name": "Right"}],
      "components": [{"type": "Everything", "m_peer": {"ref": "garden/Right/Hat", "component": "Everything"}}]})");
    auto roots = scene(R"({"objects": [{"template": "garden"}]})");
    EXPECT_TRUE(errors.empty()) << errors.front();
    SceneObject& garden = *roots.at(0);
    EXPECT_EQ(garden.findChild("Left")->getComponent<Everything>()->m_iCount, 2);
    EXPECT_EQ(garden.getComponent<Everything>()->m_peer.get(),
              garden.findChild("Right/Hat")->getComponent<Everything>());
}

struct OverrideError {
    const char* overrides;
    const char* line;
};

TEST_F(Templates, BadOverridesAreOneLineEach) {
    const OverrideError cases[] = {
        {R"([{"path": "Cap", "type": "Marker"}])", "scenes/t.json: M: overrides[0]: the template has no child 'Cap'"},
        {R"([{"path": "Hat", "type": "Nope"}])", "scenes/t.json: M/Hat: Nope: no such component to override"},
        {R"([{"path": "Hat", "type": "Marker", "m_iIdd": 1}])", "scenes/t.json: M/Hat: Marker.m_iIdd: unknown field"},
        {R"([{"type": "Marker"}])", "scenes/t.json: M: Marker: no such component to override"},
        {R"([{"type": "Everything"}, {"type": "Everything"}])",
         "scenes/t.json: M: Everything: overridden twice; the second entry is ignored"},
        {R"({"type": "Everything"})", "scenes/t.json: M: overrides: expected an array, got object"},
    };
    for (const auto& c : cases) {
        errors.clear();
        auto roots = scene(std::string(R"({"objects": [{"template": "mole", "name": "M", "overrides": )") +
                           c.overrides + "}]}");
        ASSERT_EQ(roots.size(), 1u) << c.overrides;
        ASSERT_EQ(errors.size(), 1u) << c.overrides;
        EXPECT_EQ(errors[0], c.line);
        world->destroy(*roots[0]);
    }
}

} // namespace
} // namespace yb::test
