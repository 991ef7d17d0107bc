// Every kind of broken input is one error line naming file, object path and field; the rest of
// the file still loads.
#include "fixture.h"

namespace yb::test {
namespace {

// Holds only pointers, so its texts must last as long as the tests; the table below uses literals.
struct ErrorCase {
    const char* what;
    const char* objects; // the "objects" array of scenes/t.json
    const char* line;    // the expected start of the one error line
};

// GoogleTest finds this by the argument's type and prints the case's description in place of its
// raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

// Every case also holds a sound object "Good" that must come through intact.
const char* kGood = R"({"name": "Good", "components": [{"type": "Marker", "m_iId": 7}]})";

// Objects are joined by slashes, then come the component type and the field; list positions count
// from zero, so `m_arLevels[1].x` is in the second element. The whole number 4294967296 is 2^32:
// cut to 32 bits it would be 0, the same as the field's default, so only the error shows the
// difference. Two references to "Good" fail differently: without a component name the field's own
// type is looked for and is missing, while a named Marker is there but does not fit the field.
const ErrorCase kCases[] = {
    {"unknown component type", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
     "scenes/t.json: A: Nope: unknown component type"},
    {"unknown field", R"([{"name": "A", "components": [{"type": "Everything", "m_iCuont": 3}]}])",
     "scenes/t.json: A: Everything.m_iCuont: unknown field"},
    {"unknown field in a struct", R"([{"name": "A", "components": [{"type": "Everything", "m_level": {"m_iParr": 1}}]}])",
     "scenes/t.json: A: Everything.m_level.m_iParr: unknown field"},
    {"unknown field in a list element",
     R"([{"name": "A", "components": [{"type": "Everything", "m_arLevels": [{}, {"x": 1}]}]}])",
     "scenes/t.json: A: Everything.m_arLevels[1].x: unknown field"},
    {"unknown object key", R"([{"name": "A", "colour": 3}])", "scenes/t.json: A: colour: unknown key"},
    {"wrong kind in a child",
     R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "m_iCount": "3"}]}]}])",
     "scenes/t.json: A/B: Everything.m_iCount: expected a whole number, got string"},
    {"float for an int", R"([{"name": "A", "components": [{"type": "Everything", "m_iCount": 2.5}]}])",
     "scenes/t.json: A: Everything.m_iCount: expected a whole number, got number"},
    {"int out of range", R"([{"name": "A", "components": [{"type": "Everything", "m_iCount": 4294967296}]}])",
     "scenes/t.json: A: Everything.m_iCount: 4294967296 is out of range"},
    {"wrong kind in a list", R"([{"name": "A", "components": [{"type": "Everything", "m_liNumbers": [1, true]}]}])",
     "scenes/t.json: A: Everything.m_liNumbers[1]: expected a whole number, got boolean"},
    {"short vector", R"([{"name": "A", "components": [{"type": "Everything", "m_v3": [1, 2]}]}])",
     "scenes/t.json: A: Everything.m_v3: expected an array of 3 numbers, got array"},
    {"bad colour", R"([{"name": "A", "components": [{"type": "Everything", "m_color": "#12345"}]}])",
     "scenes/t.json: A: Everything.m_color: \"#12345\" is not #RRGGBB or #RRGGBBAA"},
    {"bad curve key", R"([{"name": "A", "components": [{"type": "Everything", "m_ac": [{"time": 0}]}]}])",
     "scenes/t.json: A: Everything.m_ac: key 0:"},
    {"unknown enum name", R"([{"name": "A", "components": [{"type": "Everything", "m_eMood": "Sad"}]}])",
     "scenes/t.json: A: Everything.m_eMood: 'Sad' is not one of Calm, Merry, Grumpy"},
    {"reference to nothing", R"([{"name": "A", "components": [{"type": "Everything", "m_go": {"ref": "Nowhere/X"}}]}])",
     "scenes/t.json: A: Everything.m_go: broken reference: no object 'Nowhere/X' in this file"},
    {"reference to a missing component",
     R"([{"name": "A", "components": [{"type": "Everything", "m_peer": {"ref": "Good"}}]}])",
     "scenes/t.json: A: Everything.m_peer: broken reference: 'Good' has no Everything"},
    {"reference to a component of another type",
     R"([{"name": "A", "components": [{"type": "Everything", "m_peer": {"ref": "Good", "component": "Marker"}}]}])",
     "scenes/t.json: A: Everything.m_peer: broken reference: Marker of 'Good' is not a Everything"},
    {"malformed reference", R"([{"name": "A", "components": [{"type": "Everything", "m_go": "Good"}]}])",
     "scenes/t.json: A: Everything.m_go: expected a reference"},
    {"missing template", R"([{"template": "ghost", "name": "G"}])",
     "scenes/t.json: G: template: Template 'ghost' not found in templates/"},
    {"missing resource", R"([{"name": "A", "components": [{"type": "Everything", "m_text": {"resource": "nope"}}]}])",
     "scenes/t.json: A: Everything.m_text: TextResource 'nope' not found in resources/"},
    {"template in a resource field",
     R"([{"name": "A", "components": [{"type": "Everything", "m_text": {"template": "x"}}]}])",
     "scenes/t.json: A: Everything.m_text: expected {\"resource\": path} or null, got object"},
    {"layer out of range", R"([{"name": "A", "layer": 32}])", "scenes/t.json: A: layer: 32 is outside 0-31"},
    {"entry not an object", R"([5])", "scenes/t.json: an object entry must be a JSON object, got number"},
};

// Each case gets its own fixture, and so a new world, an empty data folder and empty error lists.
class LoaderErrors : public DataTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LoaderErrors, OneLineNamingFileObjectAndFieldAndTheRestLoads) {
    const ErrorCase& c = GetParam();
    std::string objects = c.objects;
    // Puts the sound object just before the closing bracket, so `[5]` becomes `[5, {"name":
    // "Good", ...}]`. Each case's text must therefore end in that bracket, with nothing after it.
    objects.insert(objects.size() - 1, std::string(objects == "[]" ? "" : ", ") + kGood);
    auto roots = scene(std::string(R"({"objects": )") + objects + "}");
    // Exactly one: a mistake must not set off further errors, and the lines below read the first
    // entry.
    ASSERT_EQ(errors.size(), 1u) << c.what << (errors.empty() ? "" : ": " + errors[0]);
    // With position 0, rfind only matches at the start, so a case may leave out the end of a
    // message, as the curve key case does.
    EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
    ASSERT_FALSE(roots.empty());
    // The sound object was added last, so it is the last root whether or not the broken entry
    // before it produced one.
    Marker* good = roots.back()->getComponent<Marker>();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->m_iId, 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "float for an int" becomes "float_for_an_int". Names must
                             // also be unique, so two descriptions may not differ in punctuation
                             // alone.
                             std::string n = info.param.what;
                             // The cast matters where char is signed: isalnum is undefined for
                             // negative values other than EOF.
                             for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(DataTest, BrokenJsonIsOneLineAndBuildsNothing) {
    // Cut short, and a number beyond a double's range (which the parser reports differently).
    for (const char* text : {R"({"objects": [{"name": "A",)", R"({"objects": [{"name": "A", "layer": 1e400}]})"}) {
        // Both texts run in one fixture, so the first one's error must not be counted for the
        // second.
        errors.clear();
        auto roots = scene(text);
        EXPECT_TRUE(roots.empty()) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        // What follows this prefix is left open, since the two texts fail in different ways.
        EXPECT_EQ(errors[0].rfind("scenes/t.json: broken JSON: ", 0), 0u) << errors[0];
        // The second text is complete except for its number, yet object "A" must not appear: a
        // file that does not parse leaves nothing behind in the world.
        EXPECT_TRUE(world->roots().empty());
    }
}

TEST_F(DataTest, ABadFieldKeepsItsDefaultAndTheOtherFieldsLoad) {
    // The bad fields alternate with good ones, so the test fails if loading stops at the first
    // mistake. Each bad field gives its own error, hence two.
    auto roots = scene(R"({"objects": [{"name": "A", "components": [
        {"type": "Everything", "m_iCount": "many", "m_fSpeed": 2.5, "m_strName": 3, "m_bFlag": true}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto* e = roots[0]->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_iCount, 0);
    EXPECT_EQ(e->m_strName, "");
    // 2.5 has an exact float value, so plain equality is enough here.
    EXPECT_EQ(e->m_fSpeed, 2.5f);
    EXPECT_TRUE(e->m_bFlag);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DataTest, AnInstanceOfABrokenTemplateNamesBothFiles) {
    write("templates/bad.json", R"({"name": "bad", )");
    scene(R"({"objects": [{"template": "bad", "name": "B"}]})");
    ASSERT_EQ(errors.size(), 1u);
    // The messages nest: first the scene file, the object and the key that asked for the template,
    // then the template's own file and its fault. Both are needed to find the cause from the
    // scene.
    EXPECT_EQ(errors[0].rfind("scenes/t.json: B: template: templates/bad.json: broken JSON", 0), 0u) << errors[0];
}

TEST_F(DataTest, ATemplateContainingItselfIsRefused) {
    // The child asks for the very template that is being loaded, which would never come to an end
    // if it were followed.
    write("templates/loop.json", R"({"name": "loop", "children": [{"template": "loop"}]})");
    auto tpl = resources().load<Template>("loop");
    ASSERT_TRUE(tpl);
    // Only the offending child is dropped; the template itself loads and can be used.
    EXPECT_TRUE(tpl->root->children().empty());
    ASSERT_EQ(errors.size(), 1u);
    // The child gives no name of its own, so the path shows it under the template's name, as
    // `loop/loop`.
    EXPECT_EQ(errors[0], "templates/loop.json: loop/loop: template: 'loop' contains itself");
}

} // namespace
} // namespace yb::test
