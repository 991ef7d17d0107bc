/*
 * Writes a struct as XML text under a key of the world's Store and reads it back through
 * PrefSaveLoad. The struct's visit() gives each field a name, and that one list serves both saving
 * and loading. The tests look at the stored text directly, at the value loaded from it and at the
 * captured log, where a missing key stays silent but unusable text is an error.
 */
#include "toolkit/pref_save_load.h"

#include "../engine/core/probe.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

enum class Weather { Snow, Rain };
inline const auto& enumNames(Weather) {
    // Listed in the order of the enumerators, so that a value's position finds its name.
    static constexpr std::array<std::string_view, 2> names = {"Snow", "Rain"};
    return names;
}

struct Sleigh {
    // Names the root element of the XML; text with another root is refused on loading.
    static constexpr const char* kTypeName = "Sleigh";
    std::string strDriver = "Nick";
    int iReindeer = 8;
    float fSpeed = 0.1f;
    bool bLoaded = false;
    glm::vec3 v3Home{0, 90, 0};
    Weather eWeather = Weather::Snow;
    std::vector<int> arStops;
    struct Bell {
        float fPitch = 440;
        void visit(FieldVisitor& v) { v.field("fPitch", fPitch); }
        bool operator==(const Bell&) const = default;
    } bell;

    void visit(FieldVisitor& v) {
        // A field left out here would be neither saved nor loaded and would keep its default after
        // a load.
        v.field("strDriver", strDriver);
        v.field("iReindeer", iReindeer);
        v.field("fSpeed", fSpeed);
        v.field("bLoaded", bLoaded);
        v.field("v3Home", v3Home);
        v.field("eWeather", eWeather);
        v.field("arStops", arStops);
        v.field("bell", bell);
    }
    // Compares every member, so the round trip notices a field missing from visit() as long as the
    // test gives it a value other than its default.
    bool operator==(const Sleigh&) const = default;
};

class PrefSaveLoadTest : public ::testing::Test {
protected:
    test::LogCapture log;
    World w;
};

TEST_F(PrefSaveLoadTest, RoundTripsEveryFieldAndLogsTheText) {
    Sleigh a;
    // Each value differs from its default and strains the text form: characters that XML must
    // escape, a third that needs enough digits to come back bit for bit, a very small number and a
    // list ending in zero.
    a.strDriver = "Tomte <& \"Co\">";
    a.iReindeer = -3;
    a.fSpeed = 1.0f / 3.0f;
    a.bLoaded = true;
    a.v3Home = {1.5f, -2, 1e-7f};
    a.eWeather = Weather::Rain;
    a.arStops = {24, 12, 0};
    a.bell.fPitch = 523.25f;
    PrefSaveLoad::save("SLEIGH", a);
    const std::string xml = w.service<Store>().getString("SLEIGH");
    EXPECT_NE(std::string::npos, xml.find("<Sleigh"));
    // The log keeps every line one line, so the XML's line breaks appear as "\n" there.
    std::string logged;
    for (char c : xml)
        logged += c == '\n' ? std::string("\\n") : std::string(1, c);
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ("Save: " + logged, log.lines[0]);

    const std::optional<Sleigh> b = PrefSaveLoad::load<Sleigh>("SLEIGH");
    ASSERT_TRUE(b);
    EXPECT_EQ(a, *b);
    ASSERT_EQ(2u, log.lines.size());
    EXPECT_EQ("Loaded: " + logged, log.lines[1]);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PrefSaveLoadTest, SavingAgainReplacesTheValue) {
    Sleigh a;
    PrefSaveLoad::save("SLEIGH", a);
    a.iReindeer = 9;
    PrefSaveLoad::save("SLEIGH", a);
    EXPECT_EQ(9, PrefSaveLoad::load<Sleigh>("SLEIGH")->iReindeer);
}

TEST_F(PrefSaveLoadTest, MissingKeyIsNoneWithoutALogLine) {
    // An absent value is an ordinary result, unlike text that cannot be read, so it leaves no
    // trace in the log.
    EXPECT_FALSE(PrefSaveLoad::load<Sleigh>("NEVER_WRITTEN"));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PrefSaveLoadTest, TextThatIsNoSleighGivesNoneAndAnError) {
    // The texts fail at different stages: no XML, a root of another type, and a word where an int
    // field needs a number.
    for (const char* text : {"not xml at all", "<Reindeer><iReindeer>3</iReindeer></Reindeer>",
                             "<Sleigh><iReindeer>many</iReindeer></Sleigh>", ""}) {
        SCOPED_TRACE(text);
        // Cleared each round, so the count below belongs to this text alone.
        log.errors.clear();
        w.service<Store>().setString("SLEIGH", text);
        EXPECT_FALSE(PrefSaveLoad::load<Sleigh>("SLEIGH"));
        EXPECT_EQ(1u, log.errors.size());
    }
    w.service<Store>().setInt("SLEIGH", 7);
    EXPECT_FALSE(PrefSaveLoad::load<Sleigh>("SLEIGH")) << "a number under the key is no document either";
}

} // namespace
} // namespace yb
