// Mutated scene files (bytes flipped, cut short, spliced) never crash the loader and every
// problem is reported against the file.
#include "fixture.h"

#include "../../support/mutator.h"

namespace yb::test {
namespace {

// A sound scene to start from, so that mutations reach deep into the loader. It mixes nested
// objects, a template with overrides and a replaced component, many kinds of field, and references
// both to earlier objects and to later ones: the Hat refers to "Game", which comes after it.
const char* kSeedScene = R"({"objects": [
  {"name": "UI Root", "layer": 5, "transform": {"position": [0, 1, 2], "rotation": [0, 0, 45], "scale": [1, 1, 1]},
   "children": [{"name": "Panel Start", "components": [{"type": "Marker", "m_iId": 3}]}]},
  {"template": "mole", "name": "Mole", "overrides": [{"path": "Hat", "type": "Marker", "m_iId": 2}],
   "components": [{"type": "Stamp", "replaces": "Marker", "m_iInk": 2, "m_partner": {"ref": "Mole/Hat"}},
                  {"path": "Hat", "type": "Everything", "m_go": {"ref": "Game"}}]},
  {"name": "Game", "components": [{"type": "Everything", "m_bFlag": true, "m_iCount": 4, "m_fSpeed": 0.5,
     "m_strName": "x", "m_v2": [1, 2], "m_v3": [1, 2, 3], "m_q": [0, 90, 0], "m_color": "#102030",
     "m_ac": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "in": 2}], "m_eMood": "Merry",
     "m_liNumbers": [1, 2], "m_arLevels": [{"m_strName": "a", "m_arTimes": [1]}], "m_level": {"m_iPar": 1},
     "m_go": {"ref": "UI Root/Panel Start"}, "m_trans": {"ref": "Mole/Hat"},
     "m_peer": {"ref": "Game", "component": "Everything"}, "m_text": {"resource": "notes"},
     "m_tpl": {"template": "mole"}}]}
]})";

TEST_F(DataTest, MutatedScenesNeverCrashAndReportAgainstTheFile) {
    // The seed names this text and the template below; without them it would report errors before
    // any mutation.
    write("resources/notes.txt", "x");
    write("templates/mole.json",
          R"({"name": "mole", "components": [{"type": "Marker"}],
              "children": [{"name": "Hat", "components": [{"type": "Marker"}]}]})");
    // If the unchanged seed had errors, those counted below would say nothing about the mutations.
    ASSERT_EQ(scene(kSeedScene).size(), 3u);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Mutator mutator(20261201, "{}[]\",:0123456789.-etrufnalx \\");
    int reported = 0;
    for (int round = 0; round < 3000; ++round) {
        // Goes through a copy that shares ownership of the roots, so destroying them may change
        // the world's own list during the loop.
        for (auto& r : std::vector<std::shared_ptr<SceneObject>>(world->roots()))
            world->destroy(*r);
        errors.clear();
        auto roots = buildScene(*world, "scenes/fuzz.json", mutator.mutate(kSeedScene));
        // Objects from damaged files are brought to life too, so their creation has to cope with
        // fields that did not load.
        for (SceneObject* r : roots)
            world->bringToLife(*r);
        for (const auto& e : errors)
            ASSERT_EQ(e.rfind("scenes/fuzz.json: ", 0), 0u) << e;
        // Adds one per round with errors, however many lines that round logged.
        reported += !errors.empty();
    }
    // Most mutations break something, and each of those was reported.
    EXPECT_GT(reported, 1500);
}

} // namespace
} // namespace yb::test
