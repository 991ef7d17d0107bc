/*
 * Checks what the tutorial screen puts on its labels and icons for a game. The fixture hangs those
 * parts under one object and gives the screen a small semicolon-separated table, while titles come
 * from the day table. Tests call initTutorialScreen with a game key, most after setting the device
 * language, and read the result back. Logged errors are collected, so a test can demand none or an
 * exact one.
 */
#include "shell/tutorial_screen.h"

#include "support/day_table.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

class TutorialScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps error lines only. The sink captures this fixture, so TearDown has to put the
        // previous one back before the fixture goes.
        previous = setLogSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        test::makeDayTable(world);
        auto& root = world.createObject("Tutorial");
        screen = &root.addComponent<TutorialScreen>();
        screen->m_labelTitle = &world.createObject("Title", &root.transform()).addComponent<UiLabel>();
        screen->m_labelDescription = &world.createObject("Description", &root.transform()).addComponent<UiLabel>();
        screen->m_labelTiltHint = &world.createObject("Tilt Hint", &root.transform()).addComponent<UiLabel>();
        for (auto* icon : {&screen->m_goIconTap, &screen->m_goIconSwipe, &screen->m_goIconTilt}) {
            auto& o = world.createObject("Icon", &root.transform());
            o.setActive(false);
            *icon = &o;
        }
        auto table = std::make_shared<TextResource>();
        // Each row is key, gesture, English text, German text. The literal is split after the byte
        // B6 because the c that follows would otherwise be read as another hex digit.
        table->text = "Whack;Tap;Tap the elves.;Tippe die Wichtel an.\r\n"
                      "Tetris;Swipe;Swipe the blocks.;Wische die Bl\xC3\xB6" "cke.\r\n"
                      "Catch;Tilt;Tilt the basket.;Neige den Korb.\r\n"
                      "VirtualTilt;Tilt;Or drag.;Oder zieh.\r\n";
        screen->m_textAsset = Res<TextResource>(table);
    }
    void TearDown() override { setLogSink(previous); }
    std::array<bool, 3> icons() const {
        return {screen->m_goIconTap->activeSelf(), screen->m_goIconSwipe->activeSelf(), screen->m_goIconTilt->activeSelf()};
    }

    World world;
    TutorialScreen* screen = nullptr;
    std::vector<std::string> errors;
    LogSink previous;
};

TEST_F(TutorialScreenTest, FillsTitleIconAndDescriptionInTheDeviceLanguage) {
    struct Case {
        GameKey key;
        const char* language;
        std::array<bool, 3> icons;
        const char* description;
    };
    const Case cases[] = {
        {GameKey::Tetris, "en", {false, true, false}, "Swipe the blocks."},
        {GameKey::Tetris, "de", {false, true, false}, "Wische die Bl\xC3\xB6" "cke."},
        {GameKey::Whack, "en", {true, false, false}, "Tap the elves."},
        {GameKey::Catch, "fr", {false, false, true}, "Tilt the basket."},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left on, so each expectation sees the icons of one call.
        for (auto* icon : {&screen->m_goIconTap, &screen->m_goIconSwipe, &screen->m_goIconTilt})
            (*icon)->setActive(false);
        world.service<DeviceInfo>().language = c.language;
        screen->initTutorialScreen(c.key);
        EXPECT_EQ(c.icons, icons()) << gameKeyName(c.key);
        EXPECT_EQ(c.description, screen->m_labelDescription->text());
        // French has no column in the table, so both title and description are expected in
        // English.
        const std::string suffix = std::string(c.language) == "de" ? " (de)" : " (en)";
        EXPECT_EQ(std::string(gameKeyName(c.key)) + suffix, screen->m_labelTitle->text());
    }
    EXPECT_TRUE(errors.empty());
}

// A desktop has no tilt sensor until one reports: a tilt game's card names the stand-ins meanwhile.
TEST_F(TutorialScreenTest, ATiltGameNamesTheVirtualTiltUntilASensorReports) {
    struct Case {
        GameKey key;
        const char* language;
        const char* hint;
    };
    // The Whack case runs after a hint was filled in, so its empty string shows that the old text
    // is cleared.
    for (const Case c : {Case{GameKey::Catch, "en", "Or drag."}, Case{GameKey::Catch, "de", "Oder zieh."},
                         Case{GameKey::Whack, "en", ""}}) {
        world.service<DeviceInfo>().language = c.language;
        screen->initTutorialScreen(c.key);
        EXPECT_EQ(c.hint, screen->m_labelTiltHint->text()) << gameKeyName(c.key) << " " << c.language;
    }
    screen->initTutorialScreen(GameKey::Catch);
    world.service<Input>().setAcceleration({0.1f, 0, -1});
    // One frame is enough for the hint to go, with no second initTutorialScreen.
    world.frame(1.0f / 60.0f);
    EXPECT_EQ("", screen->m_labelTiltHint->text());
    EXPECT_TRUE(errors.empty());
}

TEST_F(TutorialScreenTest, AGameMissingFromTheTableGetsTheFirstLine) {
    screen->initTutorialScreen(GameKey::Saw);
    EXPECT_EQ(std::vector<std::string>{"NO TUTORIAL: Saw"}, errors);
    // Icon and description come from the Whack row, while the title is still the game's own, taken
    // from the day table.
    EXPECT_EQ((std::array<bool, 3>{true, false, false}), icons());
    EXPECT_EQ("Tap the elves.", screen->m_labelDescription->text());
    EXPECT_EQ("Saw (en)", screen->m_labelTitle->text());
}

TEST_F(TutorialScreenTest, TheShippedTableHasALineForEveryGameFoundFirst) {
    auto table = world.service<Resources>().load<TextResource>("tutorial");
    ASSERT_TRUE(table);
    screen->m_textAsset = table;
    const std::string& text = table->text;
    // Guards the subtraction below: with under two characters it would wrap round and substr would
    // throw.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ("\r\n", text.substr(text.size() - 2));
    for (int k = 0; k < kGameCount; ++k) {
        const std::string name(gameKeyName(static_cast<GameKey>(k)));
        // Takes the first occurrence, so a key that also turned up in an earlier row's text would
        // be found there and fail the next check.
        const std::size_t at = text.find(name);
        ASSERT_NE(std::string::npos, at) << name;
        EXPECT_TRUE(at == 0 || text.substr(at - 2, 2) == "\r\n") << name << " is first found inside another line";
        // The semicolon rules out a longer key that merely begins with this name.
        EXPECT_EQ(name + ";", text.substr(at, name.size() + 1));
        screen->initTutorialScreen(static_cast<GameKey>(k));
        EXPECT_FALSE(screen->m_labelDescription->text().empty()) << name;
    }
}

} // namespace
} // namespace yb
