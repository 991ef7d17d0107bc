// The tutorial table, language variants and the centring list.
#include "../engine/core/probe.h"
#include "support/day_table.h"
#include "shell/center_on_child_offset.h"
#include "shell/loca_toggle.h"
#include "shell/tutorial_screen.h"

#include "engine/data/resources.h"
#include "engine/ui/panel.h"

#include "../support/mutator.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

// The fields of a line are name, icon, English text and German text. Each line uses a different
// icon, so a wrong line shows up in the icon as well as in the text.
constexpr const char* kTable = "Drop;Tap;Tap to drop.;Tippe zum Abwerfen.\r\n"
                               "Tetris;Swipe;Swipe the blocks.;Wische die Blöcke.\r\n"
                               "SnowBall;Tilt;Tilt to roll.;Neige zum Rollen.\r\n";

// A known name gives the fields of its line without the line end. "Gap" is not in the table: it
// gives the first line's fields, those of Drop, and one error that names it.
TEST(TutorialTable, TheLineOfTheFirstOccurrenceUpToCrLf) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        bool error;
    };
    for (const Case& c :
         {Case{"Drop", {"Drop", "Tap", "Tap to drop.", "Tippe zum Abwerfen."}, false},
          Case{"Tetris", {"Tetris", "Swipe", "Swipe the blocks.", "Wische die Blöcke."}, false},
          Case{"SnowBall", {"SnowBall", "Tilt", "Tilt to roll.", "Neige zum Rollen."}, false},
          Case{"Gap", {"Drop", "Tap", "Tap to drop.", "Tippe zum Abwerfen."}, true}}) {
        // A new capture for each case, so the error of one case is not counted in the next.
        test::LogCapture log;
        EXPECT_EQ(c.fields, tutorialFields(kTable, c.name)) << c.name;
        EXPECT_EQ(c.error ? std::vector<std::string>{std::string("NO TUTORIAL: ") + c.name}
                          : std::vector<std::string>{},
                  log.errors);
    }
}

// "Saw;Swipe" has two fields and no line end, and is filled up with two empty ones. An empty table
// gives four empty fields, so a caller may read indices 0 to 3 without checking.
TEST(TutorialTable, AShortOrUnendedLineStillGivesFourFields) {
    EXPECT_EQ((std::vector<std::string>{"Saw", "Swipe", "", ""}), tutorialFields("Saw;Swipe", "Saw"));
    test::LogCapture log;
    EXPECT_EQ((std::vector<std::string>{"", "", "", ""}), tutorialFields("", "Saw"));
}

// Damage may remove a name or a separator, so the contents are not checked, only that four fields
// can be indexed. The capture takes in the errors for names that are no longer found.
TEST(TutorialTable, MutatedTablesStillGiveAtLeastFourFields) {
    test::Mutator mutator(1224, ";\r\n DropTetris");
    for (int round = 0; round < 2000; ++round) {
        test::LogCapture log;
        const std::string table = mutator.mutate(kTable);
        for (const char* name : {"Drop", "Tetris", "SnowBall"})
            ASSERT_GE(tutorialFields(table, name).size(), 4u) << table;
    }
}

// The shipped table: 24 lines, each ended by CR LF, and each game's own line is the first
// place its name occurs (the lookup is a plain text search).
TEST(TutorialTable, TheShippedTableFindsEveryGameOnItsOwnLine) {
    World world;
    auto table = world.service<Resources>().load<TextResource>("tutorial");
    ASSERT_TRUE(table);
    const std::string& text = table->text;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ("\r\n", text.substr(text.size() - 2));
    int lines = 0;
    // Stepping on by two passes the CR LF just found; otherwise the search would find the same one
    // for ever.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(kGameCount + 1, lines) << "a line per game and the virtual tilt's";
    EXPECT_EQ("VirtualTilt", tutorialFields(text, "VirtualTilt")[0]);
    // The cast relies on the game keys being numbered from 0 to kGameCount - 1 without gaps.
    for (int k = 0; k < kGameCount; ++k) {
        const std::string name(gameKeyName(static_cast<GameKey>(k)));
        const auto fields = tutorialFields(text, name);
        // This fails if the name occurs earlier, inside another line's text or a longer name,
        // because the lookup would then return that earlier line.
        EXPECT_EQ(name, fields[0]);
        EXPECT_FALSE(fields[2].empty() || fields[3].empty()) << name;
        EXPECT_NE(fields[2], fields[3]) << name << " has a German text";
    }
}

class TutorialScreenTest : public ::testing::TestWithParam<const char*> {};

// The parameter is the device language. It chooses between the third and fourth field for the
// description, and also the language of the title.
TEST_P(TutorialScreenTest, FillsIconDescriptionTitleAndPicture) {
    World world;
    world.service<DeviceInfo>().language = GetParam();
    const bool german = std::string(GetParam()) == "de";
    // The titles expected below, such as "Tetris (de)", do not occur in kTable; the day table has
    // to be there to supply them.
    test::makeDayTable(world);
    auto& object = world.createObject("Start", nullptr, false);
    auto& screen = object.addComponent<TutorialScreen>();
    screen.m_labelTitle = &object.addComponent<UiLabel>();
    auto& description = world.createObject("Description", &object.transform(), false).addComponent<UiLabel>();
    screen.m_labelDescription = &description;
    screen.m_uiTexture = &world.createObject("Picture", &object.transform(), false).addComponent<UiTexture>();
    // The loop goes over the addresses of the three members, so that each can be pointed at its
    // own new object.
    for (auto* icon : {&screen.m_goIconTap, &screen.m_goIconSwipe, &screen.m_goIconTilt}) {
        auto& o = world.createObject("Icon", &object.transform(), false);
        // All icons start hidden, so one that is active later was switched on by the screen.
        o.setActive(false);
        *icon = &o;
    }
    auto table = std::make_shared<TextResource>();
    table->text = kTable;
    screen.m_textAsset = Res<TextResource>(table);
    world.bringToLife(object);

    screen.initTutorialScreen(GameKey::Tetris);
    EXPECT_FALSE(screen.m_goIconTap->activeSelf());
    EXPECT_TRUE(screen.m_goIconSwipe->activeSelf());
    EXPECT_FALSE(screen.m_goIconTilt->activeSelf());
    EXPECT_EQ(german ? "Wische die Blöcke." : "Swipe the blocks.", description.text());
    EXPECT_EQ(german ? "Tetris (de)" : "Tetris (en)", screen.m_labelTitle->text());

    test::LogCapture log;
    // The same screen is filled a second time, now with a game the table lacks. Icon and
    // description fall back to the first line, but the title is still Gap's own, since it does not
    // come from this table.
    screen.initTutorialScreen(GameKey::Gap);
    EXPECT_EQ(std::vector<std::string>{"NO TUTORIAL: Gap"}, log.errors);
    EXPECT_TRUE(screen.m_goIconTap->activeSelf()) << "the first line's icon";
    EXPECT_EQ(german ? "Tippe zum Abwerfen." : "Tap to drop.", description.text());
    EXPECT_EQ(german ? "Gap (de)" : "Gap (en)", screen.m_labelTitle->text());
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialScreenTest, ::testing::Values("en", "de"));

// A variant for the device language is shown and the default hidden. English and Japanese have no
// variant in the list, so the default stays.
TEST(LocaToggle, TheDeviceLanguagesVariantReplacesTheDefault) {
    struct Case {
        const char* language;
        bool defaultShown, german, french;
    };
    for (const Case c : {Case{"de", false, true, false}, Case{"fr", false, false, true},
                         Case{"en", true, false, false}, Case{"ja", true, false, false}}) {
        World world;
        world.service<DeviceInfo>().language = c.language;
        auto& root = world.createObject("Label", nullptr, false);
        auto& toggle = root.addComponent<LocaToggle>();
        SceneObject* variants[3];
        for (int i = 0; i < 3; ++i) {
            variants[i] = &world.createObject("Variant", &root.transform(), false);
            // Only the default starts active, so a variant that is shown must have been switched
            // on by the toggle.
            variants[i]->setActive(i == 0);
        }
        toggle.m_goDefault = variants[0];
        toggle.m_liLocaObj.push_back({SystemLanguage::German, variants[1]});
        toggle.m_liLocaObj.push_back({SystemLanguage::French, variants[2]});
        // The choice is made while the object comes to life; no frame is needed.
        world.bringToLife(root);
        EXPECT_EQ(c.defaultShown, variants[0]->activeSelf()) << c.language;
        EXPECT_EQ(c.german, variants[1]->activeSelf()) << c.language;
        EXPECT_EQ(c.french, variants[2]->activeSelf()) << c.language;
    }
}

// A list of ten items 100 units apart, the scroll list's panel at the origin.
class CenteringTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& list = world.createObject("List", nullptr, false);
        list.addComponent<UiPanel>();
        list.addComponent<UiScrollList>();
        auto& content = world.createObject("Content", &list.transform(), false);
        centring = &content.addComponent<UICenterOnChildOffset>();
        centring->m_fSpringStrength = 0; // jump, so one call shows where it centres
        for (int i = 0; i < 10; ++i) {
            auto& item = world.createObject("Item " + std::to_string(i), &content.transform(), false);
            // Item i lies at y = -100 * i, so centring item 3 on the origin means moving the
            // content up by 300.
            item.transform().setLocalPosition({0, -100.0f * static_cast<float>(i), 0});
        }
        world.bringToLife(list);
        world.frame(1.0f / 60.0f);
    }
    // The items were created in order, so the child index is also the item's number.
    Transform& item(int i) { return centring->transform().child(static_cast<std::size_t>(i)); }
    // The item now at the panel centre plus `at`, or -1.
    int centredAt(glm::vec3 at = glm::vec3(0.0f)) {
        for (int i = 0; i < 10; ++i)
            if (glm::length(item(i).position() - at) < 0.01f) return i;
        return -1;
    }

    World world;
    UICenterOnChildOffset* centring = nullptr;
};

// One child at the top and two at the bottom are kept from the centre. Of the indices 0 to 9 that
// leaves 1 to 7: asking for 0 gives 1, and asking for 8 or 9 gives 7.
TEST_F(CenteringTest, TheEndChildrenAreNeverCentred) {
    centring->m_iTopCenter = 1;
    centring->m_iBottomCenter = 2;
    for (auto [asked, centred] :
         std::vector<std::pair<int, int>>{{0, 1}, {8, 7}, {9, 7}, {1, 1}, {4, 4}, {7, 7}}) {
        // The qualified name calls the base class's centerOn, whatever the derived class declares
        // under that name.
        centring->UiCenterOnChild::centerOn(item(asked));
        EXPECT_EQ(centred, centredAt()) << "asked for " << asked;
    }
    // An object that is not among the children gives -1, here the content object itself.
    EXPECT_EQ(-1, centring->indexOfChild(&centring->transform()));
}

// With factor 0 the item comes to rest at the offset, y = 50. Factor 1 adds another 100, the
// distance between two items here, which makes 150. The second round starts from the content
// already moved by the first, so the result must not depend on where the list stood.
TEST_F(CenteringTest, TheOffsetMovesTheCentringPoint) {
    centring->m_v3Offset = {0, 50, 0};
    for (auto [factor, above] : std::vector<std::pair<int, float>>{{0, 50.0f}, {1, 150.0f}}) {
        centring->m_iFactor = factor;
        centring->UiCenterOnChild::centerOn(item(3));
        EXPECT_EQ(3, centredAt({0, above, 0})) << "factor " << factor;
    }
}

} // namespace
} // namespace yb
