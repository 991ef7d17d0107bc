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

// GoogleTest builds a new fixture for each test, so mole.json is written before each test body and
// a test may load it straight away.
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
    // The handle leads to the hat inside the prototype itself. Instances have to replace it with
    // their own hat, which the next test checks.
    EXPECT_EQ(root.getComponent<Everything>()->m_peer.get(), hat->getComponent<Everything>());
    // Loading a template puts nothing into the world; only instances become roots.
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
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(roots.size(), 3u);
    SceneObject& mole = *roots[1];
    EXPECT_EQ(mole.name(), "Mole 1");
    EXPECT_FALSE(mole.isPrototype());
    EXPECT_EQ(mole.layer(), 3);
    EXPECT_EQ(mole.transform().position(), glm::vec3(5, 0, 0));
    SceneObject* hat = mole.findChild("Hat");
    ASSERT_NE(hat, nullptr);
    // The Transform override gives only a scale, so the position keeps the template's value: an
    // override changes the keys it names and no others.
    EXPECT_EQ(hat->transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(hat->transform().localScale(), glm::vec3(3));
    auto* hatE = hat->getComponent<Everything>();
    EXPECT_EQ(hatE->m_iCount, 5);
    // A reference inside an override is looked up among the objects of the scene, not inside the
    // template.
    EXPECT_EQ(hatE->m_go.get(), roots[0]);
    EXPECT_EQ(hat->getComponent<Marker>()->m_iId, 8);
    // Inner references point at the copy, not the prototype.
    EXPECT_EQ(mole.getComponent<Everything>()->m_peer.get(), hatE);
    // Root and hat both carry an Everything with count 1. The override with path Hat has to reach
    // the hat's alone, so the root still reads 1 while the hat reads 5.
    EXPECT_EQ(mole.getComponent<Everything>()->m_iCount, 1);
    // A scene object may point into an instance.
    EXPECT_EQ(roots[0]->getComponent<Everything>()->m_trans.get(), &hat->transform());
    // An unnamed instance keeps the template's name; the template itself is untouched.
    EXPECT_EQ(roots[2]->name(), "mole");
    EXPECT_EQ(roots[2]->findChild("Hat")->getComponent<Marker>()->m_iId, 4);
    // Loads the template again after its instance was changed; a value written through to the
    // prototype would show as 5 here instead of 1.
    auto tpl = resources().load<Template>("mole");
    EXPECT_EQ(tpl->root->findChild("Hat")->getComponent<Everything>()->m_iCount, 1);
}

TEST_F(Templates, NestedInstancesInsideATemplate) {
    // References inside a template start at the template's own root name, so garden/Right/Hat
    // passes through a nested instance by the name given to it there. Left has to be found by its
    // new name as well, not as mole.
    write("templates/garden.json", R"({"name": "garden", "children": [
        {"template": "mole", "name": "Left", "overrides": [{"type": "Everything", "m_iCount": 2}]},
        {"template": "mole", "name": "Right"}],
      "components": [{"type": "Everything", "m_peer": {"ref": "garden/Right/Hat", "component": "Everything"}}]})");
    auto roots = scene(R"({"objects": [{"template": "garden"}]})");
    EXPECT_TRUE(errors.empty()) << errors.front();
    SceneObject& garden = *roots.at(0);
    // An override without a path applies to the root of the instance, here Left itself.
    EXPECT_EQ(garden.findChild("Left")->getComponent<Everything>()->m_iCount, 2);
    // The handle survives two copies: mole into the garden prototype, then garden into the scene.
    // It must end at the hat of this garden, not at one of a prototype.
    EXPECT_EQ(garden.getComponent<Everything>()->m_peer.get(),
              garden.findChild("Right/Hat")->getComponent<Everything>());
}

// One faulty value for the overrides key, spliced into a scene as raw JSON, and the complete error
// line it must produce.
struct OverrideError {
    const char* overrides;
    const char* line;
};

TEST_F(Templates, BadOverridesAreOneLineEach) {
    // The lines begin with file and object path. M alone is the instance root, M/Hat its child; an
    // entry whose path finds no object is named by its index instead, as in overrides[0].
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
        // The expected count is per case, so lines of the case before must not remain.
        errors.clear();
        auto roots = scene(std::string(R"({"objects": [{"template": "mole", "name": "M", "overrides": )") +
                           c.overrides + "}]}");
        // A bad override does not stop the instance from being made. This has to be an ASSERT,
        // because roots[0] is used below.
        ASSERT_EQ(roots.size(), 1u) << c.overrides;
        ASSERT_EQ(errors.size(), 1u) << c.overrides;
        EXPECT_EQ(errors[0], c.line);
        // Removes M so that the next case, which uses the same name, starts without it.
        world->destroy(*roots[0]);
    }
}

// A frame as game scenes use it: a base component with the shared values, watched from inside.
const char* kFrame = R"({"name": "frame", "children": [
    {"name": "Game", "components": [{"type": "Marker", "m_iId": 3}]},
    {"name": "Watcher", "components": [{"type": "Stamp", "m_partner": {"ref": "frame/Game"}}]}]})";

TEST_F(Templates, InstancesAddComponentsAndReplaceTheTemplatesWithMoreSpecificTypes) {
    write("templates/frame.json", kFrame);
    // Outside comes after the instance in the file, yet the added Everything refers to it, and
    // Outside refers back to frame/Game. Both directions need the components to be in place before
    // references are resolved.
    auto roots = scene(R"({"objects": [
        {"template": "frame", "components": [
            {"path": "Game", "type": "Stamp", "replaces": "Marker", "m_iInk": 5},
            {"path": "Game", "type": "Everything", "m_go": {"ref": "Outside"}}]},
        {"name": "Outside", "components": [{"type": "Stamp", "m_partner": {"ref": "frame/Game"}}]}]})");
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& game = *roots[0]->findChild("Game");
    // Three and not four: the Stamp takes the Marker's place instead of joining it, and the
    // Everything is added besides.
    ASSERT_EQ(game.components().size(), 3u);
    auto* stamp = dynamic_cast<Stamp*>(game.components()[1].get()); // where the marker was
    // The cast gives null if slot 1 holds another type, so the test has to stop before the pointer
    // is used.
    ASSERT_NE(stamp, nullptr);
    // The entry gives no m_iId. The 3 is carried over from the replaced Marker, whose fields a
    // Stamp begins with, while m_iInk comes from the entry.
    EXPECT_EQ(stamp->m_iId, 3); // the template's value
    EXPECT_EQ(stamp->m_iInk, 5);
    EXPECT_EQ(game.getComponent<Everything>()->m_go.get(), roots[1]);
    // Handles from inside the template and from the scene reach the replacement.
    EXPECT_EQ(roots[0]->findChild("Watcher")->getComponent<Stamp>()->m_partner.get(), stamp);
    EXPECT_EQ(roots[1]->getComponent<Stamp>()->m_partner.get(), stamp);
    // The template keeps its own marker.
    auto tpl = resources().load<Template>("frame");
    // The std::string makes this a comparison of text even if typeName() yields a plain character
    // pointer.
    EXPECT_EQ(tpl->root->findChild("Game")->components()[1]->typeName(), std::string("Marker"));
}

// Raw JSON put behind the instance's name, and the one error line expected for it. A case may hold
// several keys, as the one with both components and overrides does.
struct InstanceError {
    const char* keys; // the instance's keys after its name
    const char* line;
};

TEST_F(Templates, BadInstanceComponentsAreOneLineEach) {
    // A replacement is sought only among the template's own components: a Marker added by the same
    // instance does not count, so replacing it is refused. For the same reason an added component
    // cannot be overridden, only given its fields where it is added.
    const InstanceError cases[] = {
        {R"("components": [{"path": "Hat", "type": "Stamp", "replaces": "Stamp"}])",
         "scenes/t.json: M/Hat: Stamp: cannot replace Stamp: the template has no Stamp here"},
        {R"("components": [{"path": "Hat", "type": "Everything", "replaces": "Marker"}])",
         "scenes/t.json: M/Hat: Everything: cannot replace Marker: Everything does not extend Marker: its fields "
         "do not begin with Marker's"},
        {R"("components": [{"type": "Stamp", "replaces": "Transform"}])",
         "scenes/t.json: M: Stamp: cannot replace Transform: a transform cannot be replaced"},
        {R"("components": [{"type": "Marker"}, {"type": "Stamp", "replaces": "Marker"}])",
         "scenes/t.json: M: Stamp: cannot replace Marker: the template has no Marker here"},
        {R"("components": [{"type": "Marker"}], "overrides": [{"type": "Marker", "m_iId": 2}])",
         "scenes/t.json: M: Marker: added by this instance; give its fields in its \"components\" entry"},
        {R"("components": [{"type": "Nope"}])", "scenes/t.json: M: Nope: unknown component type"},
        {R"("components": [{"path": "Cap", "type": "Marker"}])",
         "scenes/t.json: M: components[0]: the template has no child 'Cap'"},
        {R"("components": [{"type": "Marker", "m_iIdd": 1}])", "scenes/t.json: M: Marker.m_iIdd: unknown field"},
        {R"("components": [{"type": "Marker", "replaces": 3}])",
         "scenes/t.json: M: components[0]: expected an object with a \"type\" string and optional \"path\" and "
         "\"replaces\" strings"},
        {R"("components": {"type": "Marker"})", "scenes/t.json: M: components: expected an array, got object"},
    };
    for (const auto& c : cases) {
        errors.clear();
        auto roots = scene(std::string(R"({"objects": [{"template": "mole", "name": "M", )") + c.keys + "}]}");
        ASSERT_EQ(roots.size(), 1u) << c.keys;
        // This message is also built when errors is empty, which is one way to fail, so errors[0]
        // is read only behind the check.
        ASSERT_EQ(errors.size(), 1u) << c.keys << (errors.empty() ? "" : ": " + errors[0]);
        EXPECT_EQ(errors[0], c.line);
        // What was refused leaves the template's components as they were.
        EXPECT_EQ(roots[0]->findChild("Hat")->getComponent<Marker>()->m_iId, 4) << c.keys;
        // The world keeps what a case made, so each instance is destroyed before the next M
        // arrives.
        world->destroy(*roots[0]);
    }
}

} // namespace
} // namespace yb::test
