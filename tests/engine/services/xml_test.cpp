/*
 * Exercises turning structs into XML and back. Each type lists its fields by name in visit(), and
 * both toXml() and fromXml() work from that list. fullTray() supplies a filled value and
 * expectSame() compares two trays field by field. The rule behind the tests is that reading is all
 * or nothing: a refused text logs one error and leaves the target as it was, while an accepted one
 * changes just the fields it mentions.
 */
#include "engine/services/xml.h"

#include "../core/probe.h"

#include "../../support/mutator.h"

#include <gtest/gtest.h>

#include <array>

namespace yb {
namespace {

using test::LogCapture;

enum class Flavour { Plain, Cinnamon, Ginger };
// The position in the array is the enumerator's value, so the order must follow the enum: Cinnamon
// is 1 and is written as the name at index 1. The argument only selects the overload.
std::array<std::string_view, 3> enumNames(Flavour) {
    return {"Plain", "Cinnamon", "Ginger"};
}

// Appears here only as a field or a list item, where the surrounding element names it, so unlike
// Tray it needs no kTypeName.
struct Cookie {
    std::string m_strName;
    Flavour m_eFlavour = Flavour::Plain;
    std::vector<int> m_arSizes;
    void visit(FieldVisitor& v) {
        v.field("m_strName", m_strName);
        v.field("m_eFlavour", m_eFlavour);
        v.field("m_arSizes", m_arSizes);
    }
    // Lets expectSame() compare whole lists of cookies with one check.
    bool operator==(const Cookie&) const = default;
};

// Has fields of many kinds, down to lists of structs and lists of lists. A new field must be added
// to visit(), expectSame() and fullTray(), or the tests pass without covering it.
struct Tray {
    // Names the root element; a text with another root is refused.
    static constexpr const char* kTypeName = "Tray";
    int m_iCount = 0;
    float m_fTemperature = 0;
    bool m_bHot = false;
    std::string m_strLabel;
    glm::vec2 m_v2Size{0};
    glm::vec3 m_v3Place{0};
    glm::quat m_qTurn{1, 0, 0, 0};
    Color m_color;
    Curve m_acCooling;
    Cookie m_best;
    std::vector<Cookie> m_liCookies;
    std::vector<std::vector<float>> m_arGrid;
    std::vector<std::string> m_arNotes;

    void visit(FieldVisitor& v) {
        v.field("m_iCount", m_iCount);
        v.field("m_fTemperature", m_fTemperature);
        v.field("m_bHot", m_bHot);
        v.field("m_strLabel", m_strLabel);
        v.field("m_v2Size", m_v2Size);
        v.field("m_v3Place", m_v3Place);
        v.field("m_qTurn", m_qTurn);
        v.field("m_color", m_color);
        v.field("m_acCooling", m_acCooling);
        v.field("m_best", m_best);
        v.field("m_liCookies", m_liCookies);
        v.field("m_arGrid", m_arGrid);
        v.field("m_arNotes", m_arNotes);
    }
};

void expectSame(const Tray& a, const Tray& b) {
    EXPECT_EQ(a.m_iCount, b.m_iCount);
    EXPECT_EQ(a.m_fTemperature, b.m_fTemperature);
    EXPECT_EQ(a.m_bHot, b.m_bHot);
    EXPECT_EQ(a.m_strLabel, b.m_strLabel);
    EXPECT_EQ(a.m_v2Size, b.m_v2Size);
    EXPECT_EQ(a.m_v3Place, b.m_v3Place);
    EXPECT_EQ(a.m_qTurn, b.m_qTurn);
    EXPECT_EQ(a.m_color, b.m_color);
    // The loop below indexes both curves by the first one's count, so differing counts must stop
    // here. The assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.m_acCooling.keys().size(), b.m_acCooling.keys().size());
    for (std::size_t i = 0; i < a.m_acCooling.keys().size(); ++i) {
        const auto &x = a.m_acCooling.keys()[i], &y = b.m_acCooling.keys()[i];
        EXPECT_EQ(x.time, y.time);
        EXPECT_EQ(x.value, y.value);
        EXPECT_EQ(x.inTangent, y.inTangent);
        EXPECT_EQ(x.outTangent, y.outTangent);
    }
    EXPECT_EQ(a.m_best, b.m_best);
    EXPECT_EQ(a.m_liCookies, b.m_liCookies);
    EXPECT_EQ(a.m_arGrid, b.m_arGrid);
    EXPECT_EQ(a.m_arNotes, b.m_arNotes);
}

Tray fullTray() {
    Tray t;
    t.m_iCount = -42;
    t.m_fTemperature = 0.1f; // not exact in binary: the text must still read back to the same float
    t.m_bHot = true;
    // Gathers what escaping must carry through: markup characters, quotes, a CR LF pair, a tab, a
    // control character, and spaces at both ends that must not be trimmed.
    t.m_strLabel = "  <Zimt & \"Sterne\">\r\nzweite\tZeile\x01 ";
    t.m_v2Size = {1.5f, -2};
    // A very small value, a very large one and a negative zero.
    t.m_v3Place = {1e-7f, 3e8f, -0.0f};
    // This constructor takes w first, then x, y and z.
    t.m_qTurn = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    t.m_color = {0.9f, 0.1f, 0.2f, 0.75f};
    t.m_acCooling = Curve({{0, 1, 0, -2}, {0.5f, 0.25f, -1, -1}, {1, 0, 0, 0}});
    t.m_best = {"Vanillekipferl", Flavour::Ginger, {3, 1}};
    // Empty and blank strings and empty lists are here on purpose: each must come back as an entry
    // of its own, neither dropped nor merged. The grid below does the same with an empty middle
    // row.
    t.m_liCookies = {
        {"Plätzchen", Flavour::Cinnamon, {1, 2, 3}}, {"", Flavour::Plain, {}}, {" ", Flavour::Ginger, {7}}};
    t.m_arGrid = {{1, 2}, {}, {3.25f}};
    t.m_arNotes = {"", "a", "   "};
    return t;
}

TEST(Xml, RoundTripOfNestedListsAndStructs) {
    Tray saved = fullTray();
    std::string xml = toXml(saved);
    EXPECT_NE(xml.find("<Tray>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<m_eFlavour>Cinnamon</m_eFlavour>"), std::string::npos) << xml;
    // The float is written with no more digits than it needs: 0.1, not 0.100000001.
    EXPECT_NE(xml.find("<m_fTemperature>0.1</m_fTemperature>"), std::string::npos) << xml;

    LogCapture log;
    Tray loaded;
    ASSERT_TRUE(fromXml(xml, loaded)) << (log.errors.empty() ? "" : log.errors[0]);
    expectSame(saved, loaded);
    // Writing the loaded tray again must give the same text, character for character.
    EXPECT_EQ(toXml(loaded), xml);
    EXPECT_TRUE(log.errors.empty());

    // Reading into a tray with longer lists shortens them.
    Tray longer = fullTray();
    // One list starts too long, with 6 cookies for the 3 in the text, and the other too short,
    // with none for 3 notes. Both must end with the text's count.
    longer.m_liCookies.resize(6);
    longer.m_arNotes.clear();
    ASSERT_TRUE(fromXml(xml, longer));
    expectSame(saved, longer);
}

TEST(Xml, MissingFieldsKeepTheirValues) {
    // The rule holds inside nested structs too: m_best gets a new name but keeps Ginger and its
    // sizes {3, 1}.
    Tray t = fullTray();
    ASSERT_TRUE(
        fromXml("<Tray><m_iCount>9</m_iCount><m_best><m_strName>Stollen</m_strName></m_best></Tray>", t));
    Tray expected = fullTray();
    expected.m_iCount = 9;
    expected.m_best.m_strName = "Stollen";
    expectSame(expected, t);
}

TEST(Xml, GarbledTextChangesNothing) {
    // The first cases are not a sound document with the right root; the rest have one bad element
    // or value, such as a number too large for an int. Several put a valid m_iCount of 5 before
    // the fault: a reader that stored values as it went would leave 5 where -42 must remain. In
    // the list with four items the fault sits in the last, past the three cookies the tray already
    // holds.
    const char* cases[] = {
        "",
        "just text",
        "<Tray><m_iCount>5</m_iCount>",
        "<Other><m_iCount>5</m_iCount></Other>",
        "<Tray/><Tray/>",
        "<Tray><m_iCount>abc</m_iCount></Tray>",
        "<Tray><m_iCount>99999999999</m_iCount></Tray>",
        "<Tray><m_iCount>5x</m_iCount></Tray>",
        "<Tray><m_iCount></m_iCount></Tray>",
        "<Tray><m_iCount><x>1</x></m_iCount></Tray>",
        "<Tray><m_iCount>5</m_iCount><m_bHot>yes</m_bHot></Tray>",
        "<Tray><m_iCount>5</m_iCount><m_iCount>6</m_iCount></Tray>",
        "<Tray><m_iUnknown>1</m_iUnknown></Tray>",
        "<Tray><m_v3Place><x>1</x><w>2</w></m_v3Place></Tray>",
        "<Tray><m_liCookies><cookie/></m_liCookies></Tray>",
        "<Tray><m_liCookies><item/><item/><item/><item><m_eFlavour>Vanilla</m_eFlavour></item></m_liCookies></Tray>",
        "<Tray><m_arGrid><item><item>1</item><item>zwei</item></item></m_arGrid></Tray>",
        "<Tray><m_acCooling><item><time>0</time></item><item><time>x</time></item></m_acCooling></Tray>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        LogCapture log;
        Tray t = fullTray();
        EXPECT_FALSE(fromXml(xml, t));
        // Exactly one line, however many things are wrong with the text.
        EXPECT_EQ(log.errors.size(), 1u);
        expectSame(fullTray(), t);
    }
}

// A refused text leaves every field as it was; an accepted one is a tray that writes back out
// and reads in again the same.
TEST(Xml, MutatedTextIsReadWhollyOrNotAtAll) {
    Tray full = fullTray();
    const std::string sound = toXml(full);
    test::Mutator mutator(20261224, "<>/&;\"'=. 0123456789-abcdefmxyz");
    for (int round = 0; round < 1500; ++round) {
        // Every round starts from the sound text, so damage does not pile up from one round to the
        // next.
        const std::string xml = mutator.mutate(sound);
        LogCapture log;
        Tray t = fullTray();
        if (!fromXml(xml, t)) {
            // Stops at the first failure and prints the mutated text, which can then be added to
            // the fixed cases above.
            ASSERT_EQ(log.errors.size(), 1u) << xml;
            expectSame(fullTray(), t);
            continue;
        }
        // Starts from a full tray rather than an empty one, so a field lost on the way out or in
        // would keep its old value and show up wherever the mutation had changed it.
        Tray again = fullTray();
        ASSERT_TRUE(fromXml(toXml(t), again)) << xml;
        expectSame(t, again);
    }
}

TEST(Xml, ErrorLineNamesTheElement) {
    LogCapture log;
    Tray t;
    EXPECT_FALSE(fromXml(
        "<Tray><m_liCookies><item/><item><m_eFlavour>Vanilla</m_eFlavour></item></m_liCookies></Tray>", t));
    // Must be an assertion, since the next check reads errors[0].
    ASSERT_EQ(log.errors.size(), 1u);
    // The path counts items from 0, so item[1] is the second one, and the root's name stands
    // before the colon instead of in the path.
    EXPECT_EQ(log.errors[0],
              "XML Tray: /m_liCookies/item[1]/m_eFlavour \"Vanilla\" is not one of the enumeration's names");
}

class Oven : public Behaviour {
    YB_COMPONENT(Oven)
public:
    int m_iHeat = 180;
    std::vector<Cookie> m_liBatch;
    Ref<SceneObject> m_goDoor;
    void visit(FieldVisitor& v) override {
        // The base class lists its own fields first; without this call they would be missing from
        // the text.
        Behaviour::visit(v);
        v.field("m_iHeat", m_iHeat);
        v.field("m_liBatch", m_liBatch);
        v.field("m_goDoor", m_goDoor);
    }
};

TEST(Xml, ComponentsUseTheirTypeNameAndLeaveHandlesOut) {
    World world;
    auto& a = world.createObject("A").addComponent<Oven>();
    a.m_iHeat = 200;
    a.m_liBatch = {{"Lebkuchen", Flavour::Ginger, {4}}};
    // The handle is set so that its absence from the text shows it was left out, not merely empty.
    a.m_goDoor = &a.object();
    std::string xml = toXml(a);
    EXPECT_EQ(xml.find("m_goDoor"), std::string::npos) << xml;

    auto& b = world.createObject("B").addComponent<Oven>();
    ASSERT_TRUE(fromXml(xml, b));
    EXPECT_EQ(b.m_iHeat, 200);
    EXPECT_EQ(b.m_liBatch, a.m_liBatch);
    // The handle is not restored, and its absence from the text is no error, like any other
    // missing field.
    EXPECT_FALSE(b.m_goDoor);
}

} // namespace
} // namespace yb
