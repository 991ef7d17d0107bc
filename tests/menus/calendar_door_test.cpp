/*
 * Checks the calendar doors against a fixed device clock, and the piece of background that a
 * door's texture cuts out. A door test fixes the clock with at, builds a door with makeDoor, which
 * runs its start sequence and one frame, and then compares flags, animator states and log lines.
 * That order matters, because the tests read what the door decided while starting. The door flags
 * live in the Store of the fixture's World, so they outlast a door removed with leave. The cut
 * tests at the end need neither clock nor store and call updateUVs directly.
 */
#include "menus/calendar_door.h"

#include "calendar/date_time_helper.h"
#include "engine/data/resources.h"
#include "engine/store/store.h"
#include "shell/loading_screen.h"

#include "../engine/core/probe.h"
#include "support/day_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yb {
namespace {

using test::utc;

// Every scene exists except the one game scene "game_Saw" (day 3), which is not built yet.
class CalendarScenes : public SceneSource {
public:
    bool has(std::string_view name) const override { return name != "game_Saw"; }
    std::vector<std::string> names() const override { return {"menu_levels"}; }
    // Puts one live object with the scene's name into the world and reports success, which is
    // enough for SetUp to load "menu_levels".
    bool build(World& world, std::string_view name) override {
        world.bringToLife(world.createObject(std::string(name), nullptr, false));
        return true;
    }
};

// Makes a half-second clip that turns "Hinge" linearly about Y. With 0 and -100 the angle is -50
// at 0.25 s. The curve names its target, so the name must match the hinge object made in makeDoor.
AnimatorState doorState(const char* name, float fromAngle, float toAngle) {
    AnimatorState state;
    state.name = name;
    state.clip.length = 0.5f;
    state.clip.curves.push_back({"Hinge", AnimProperty::RotationY, Curve::linear(0, fromAngle, 0.5f, toAngle)});
    return state;
}

// GoogleTest creates a new fixture for each test, so the World and its Store start afresh. The
// loading state and the time offset are static and do not, which is why SetUp and TearDown both
// set them.
class CalendarDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        DateTimeHelper::s_timeSpanOffsetValue = DateTimeHelper::TimeSpan(0);
        world.service<Resources>().setRoots({YB_SOURCE_DATA, YB_GENERATED_DATA});
        world.setSceneSource(std::make_unique<CalendarScenes>());
        world.loadScene("menu_levels");
        // Doors look up their game in this table while starting, so it has to be filled before the
        // first makeDoor.
        test::makeDayTable(world);
        world.createObject("LoadingScreen").addComponent<LoadingScreen>();
        auto& noteObject = world.createObject("Note");
        note = &noteObject.addComponent<UiLabel>();
        noteFade = &noteObject.addComponent<TweenAlpha>();
        // Starts switched off, so that the locked-door test can see toggle switch it on.
        noteFade->setEnabled(false);
    }
    void TearDown() override {
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        DateTimeHelper::s_timeSpanOffsetValue.reset();
    }
    // Call this before makeDoor: m_bCanOpen is read straight after the door is built, and a time
    // set later would miss that decision.
    void at(double unixSeconds) { world.service<DeviceClock>().fix(unixSeconds); }

    // A door as the calendar scene builds it; its start sequence has run once this returns.
    CalendarDoor& makeDoor(int number) {
        // The parts are created without being brought to life, and bringToLife follows once the
        // last field is set. Started earlier, the door could meet null pointers to its label,
        // animator or textures.
        auto& root = world.createObject("Door", nullptr, false);
        auto& hinge = world.createObject("Hinge", &root.transform(), false);
        auto& label = world.createObject("Number", &hinge.transform(), false).addComponent<UiLabel>();
        auto& fresh = world.createObject("New", &root.transform(), false);
        auto& idle = world.createObject("Idle", &root.transform(), false);
        // The particles and marks begin inactive, so one found active later was switched on by the
        // door.
        fresh.setActive(false);
        idle.setActive(false);
        auto& thumb = world.createObject("Thumbnail", &root.transform(), false).addComponent<UiTexture>();
        auto& locked = world.createObject("Locked", &hinge.transform(), false);
        auto& today = world.createObject("Today", &root.transform(), false);
        locked.setActive(false);
        today.setActive(false);
        auto& played = world.createObject("Played", &hinge.transform(), false).addComponent<UiTexture>();
        played.object().setActive(false);
        auto& animator = root.addComponent<Animator>();
        // The layer begins in "start". "open" ends at -100 degrees, where "close" begins, so the
        // hinge does not jump from one to the other.
        animator.layers.push_back({"Base", "start",
                                   {doorState("start", 0, 0), doorState("open", 0, -100), doorState("close", -100, 0),
                                    doorState("locked", 0, 0)}});
        auto& door = root.addComponent<CalendarDoor>();
        door.m_iNumber = number;
        door.m_labelNumber = &label;
        door.m_animator = &animator;
        door.m_particleOpen = &root.addComponent<ParticleSystem>();
        // Kept from playing by itself, so that isPlaying after toggle shows that toggle started
        // it.
        door.m_particleOpen->playOnAwake = false;
        door.m_goParticleNew = &fresh;
        door.m_goParticleIdle = &idle;
        door.m_texture = &thumb;
        door.m_goLocked = &locked;
        door.m_goToday = &today;
        door.m_texturePlayed = &played;
        door.m_labelNote = note;
        door.m_tweenNote = noteFade;
        world.bringToLife(root);
        world.frame(1.0f / 60.0f);
        return door;
    }
    void leave(CalendarDoor& door) {
        // Stands for leaving the calendar: the door goes, while the store and the clock stay, so
        // the next makeDoor meets the flags this door wrote.
        world.destroy(door.object());
        world.frame(1.0f / 60.0f);
    }
    Store& store() { return world.service<Store>(); }
    // The result is an Euler angle, so a turn of -100 may come back as 260. Compare it modulo 360.
    float hingeAngle(CalendarDoor& door) {
        return door.object().transform().find("Hinge")->localEulerAngles().y;
    }

    // Declared before world, so it is constructed first and destroyed last. It also collects what
    // setup logs, so tests clear it just before the step they measure.
    test::LogCapture log;
    World world;
    // Both point into the note object owned by world, and the doors of one test share them.
    UiLabel* note = nullptr;
    TweenAlpha* noteFade = nullptr;
};

TEST_F(CalendarDoorTest, ADoorIsNamedNumberedAndShowsItsGame) {
    at(utc(2020, 12, 10));
    CalendarDoor& door = makeDoor(7);
    EXPECT_EQ("calendar_door_07", door.object().name());
    EXPECT_EQ("7", door.m_labelNumber->text());
    EXPECT_EQ("07", door.strNumberFormatted());
    // The text is worked out from m_iNumber at the call, so changing the number is enough: 7 gives
    // "07" and 24 stays "24".
    door.m_iNumber = 24;
    EXPECT_EQ("24", door.strNumberFormatted());
    // Day 7 plays Dizzy in the test table.
    ASSERT_TRUE(door.m_texture->texture());
    // Compares addresses, so it also relies on Resources returning the same Picture when a path is
    // loaded again.
    EXPECT_EQ(world.service<Resources>().load<Picture>("games_thumbnail/Dizzy").get(), door.m_texture->texture().get());
}

// The table holds the edges of the season: on 30 November door 1 can be opened but door 2 cannot,
// door 24 opens one second into its day and is still open on 6 January, and by 1 September door 5
// is shut.
TEST_F(CalendarDoorTest, EachDoorOpensOnItsDay) {
    struct Case {
        const char* when;
        double now;
        int door;
        bool canOpen;
    };
    const Case cases[] = {
        {"10 Dec morning", utc(2020, 12, 10, 8), 1, true},
        {"10 Dec morning", utc(2020, 12, 10, 8), 10, true},
        {"10 Dec morning", utc(2020, 12, 10, 8), 11, false},
        {"10 Dec morning", utc(2020, 12, 10, 8), 24, false},
        {"30 Nov", utc(2020, 11, 30, 23, 59), 1, true},
        {"30 Nov", utc(2020, 11, 30, 23, 59), 2, false},
        {"24 Dec 00:00:01", utc(2020, 12, 24, 0, 0, 1), 24, true},
        {"6 Jan", utc(2021, 1, 6), 24, true},
        {"1 Sep 00:00:01", utc(2021, 9, 1, 0, 0, 1), 5, false},
    };
    for (const auto& c : cases) {
        at(c.now);
        CalendarDoor& door = makeDoor(c.door);
        EXPECT_EQ(c.canOpen, door.m_bCanOpen) << c.when << ", door " << c.door;
        // This test stores no flags, so a door that can open is also a new one, and its particle
        // must agree with m_bCanOpen.
        EXPECT_EQ(c.canOpen, door.m_goParticleNew->activeSelf()) << c.when << ", door " << c.door;
        leave(door);
    }
}

// loadLevel is called without toggle, so the door itself has to refuse. hasKey is used because
// getInt could not tell a key that was never written from one holding 0.
TEST_F(CalendarDoorTest, ADoorBeforeItsDayStaysShutAndIgnoresEverything) {
    at(utc(2020, 12, 6, 12));
    CalendarDoor& door = makeDoor(7);
    EXPECT_FALSE(door.m_bCanOpen);
    EXPECT_FALSE(door.m_goParticleNew->activeSelf());
    EXPECT_FALSE(door.m_goParticleIdle->activeSelf());
    door.loadLevel();
    EXPECT_TRUE(door.m_animator->isInState("start"));
    EXPECT_FALSE(store().hasKey("DOOR_CURRENT_OPEN_7"));
    EXPECT_FALSE(store().hasKey("DOOR_OPENED_7"));
    EXPECT_EQ(LoadingScreen::LoadingState::Finished, LoadingScreen::s_eLoadingState);
}

// Being locked outranks having been played: door 12 on 10 December shows neither the picture nor
// "played". "today" needs the month as well as the day, so door 15 on 15 January is just "new",
// and so is door 1 on 30 November.
TEST_F(CalendarDoorTest, EachShutDoorShowsWhatItIs) {
    struct Case {
        const char* when;
        double now;
        int door;
        bool played; // DOOR_OPENED_ holds 1
        const char* state;
        bool locked, today, picture;
    };
    const Case cases[] = {
        {"30 Nov", utc(2020, 11, 30, 12), 1, false, "new", false, false, false},
        {"30 Nov", utc(2020, 11, 30, 12), 2, false, "locked", true, false, false},
        {"1 Dec", utc(2020, 12, 1, 8), 1, false, "new, today", false, true, false},
        {"10 Dec", utc(2020, 12, 10, 8), 3, true, "played", false, false, true},
        {"10 Dec", utc(2020, 12, 10, 8), 10, true, "played, today", false, true, true},
        {"10 Dec, played but the clock went back", utc(2020, 12, 10, 8), 12, true, "locked", true, false, false},
        {"24 Dec", utc(2020, 12, 24, 23, 59), 24, false, "new, today", false, true, false},
        {"15 Jan", utc(2021, 1, 15), 15, false, "new", false, false, false},
    };
    for (const auto& c : cases) {
        at(c.now);
        // The flag stays in the store for the cases that follow. The rows marked as played use
        // doors 3, 10 and 12 once each, so none of them changes another row. Keep that in mind
        // when adding one.
        if (c.played) store().setInt("DOOR_OPENED_" + std::to_string(c.door), 1);
        CalendarDoor& door = makeDoor(c.door);
        const std::string what = std::string(c.when) + ", door " + std::to_string(c.door);
        EXPECT_EQ(c.state, door.strState()) << what;
        EXPECT_EQ(c.locked, door.m_goLocked->activeSelf()) << what;
        EXPECT_EQ(c.today, door.m_goToday->activeSelf()) << what;
        EXPECT_EQ(c.picture, door.m_texturePlayed->object().activeSelf()) << what;
        // The played picture carries the same thumbnail even while it is hidden, so this holds for
        // locked and new doors too.
        EXPECT_EQ(door.m_texture->texture().get(), door.m_texturePlayed->texture().get()) << what;
        leave(door);
    }
}

TEST_F(CalendarDoorTest, ALockedDoorRattlesAndTellsWhenItOpens) {
    for (const char* language : {"en", "de"}) {
        world.service<DeviceInfo>().language = language;
        at(utc(2020, 12, 10, 8));
        CalendarDoor& door = makeDoor(12);
        // Drops what building the door logged, so that the count of one below belongs to toggle.
        log.lines.clear();
        door.toggle();
        // Turning one side into a std::string makes this compare the text. Two const char pointers
        // would be compared by address.
        const std::string said = language == std::string("de") ? "Öffnet am 12. Dezember" : "Opens on 12 December";
        EXPECT_EQ(said, door.strOpensOn());
        EXPECT_EQ(said, note->text());
        EXPECT_TRUE(noteFade->enabled());
        EXPECT_TRUE(door.m_animator->isInState("locked"));
        ASSERT_EQ(1u, log.lines.size());
        EXPECT_EQ("Door 12 is locked: " + said, log.lines.front());
        EXPECT_FALSE(store().hasKey("DOOR_CURRENT_OPEN_12"));
        leave(door);
    }
}

// Follows the two flags apart: toggle writes DOOR_CURRENT_OPEN_7, while DOOR_OPENED_7 waits until
// loadLevel starts the game. A door that was opened but not played therefore still reports false
// from bWasOpened.
TEST_F(CalendarDoorTest, OpeningPlayingAndComingBack) {
    at(utc(2020, 12, 8, 9));
    CalendarDoor& door = makeDoor(7);
    EXPECT_TRUE(door.m_bCanOpen);
    EXPECT_TRUE(door.m_goParticleNew->activeSelf());
    EXPECT_FALSE(door.m_goParticleIdle->activeSelf());

    door.toggle();
    EXPECT_TRUE(door.m_animator->isInState("open"));
    EXPECT_TRUE(door.m_particleOpen->isPlaying());
    EXPECT_FALSE(door.m_goParticleNew->activeSelf());
    EXPECT_EQ(1, store().getInt("DOOR_CURRENT_OPEN_7"));
    EXPECT_TRUE(door.bCurrentlyOpen());
    EXPECT_FALSE(door.bWasOpened());

    door.loadLevel();
    EXPECT_EQ(1, store().getInt("DOOR_OPENED_7"));
    EXPECT_TRUE(door.bWasOpened());
    EXPECT_EQ(LoadingScreen::LoadingState::FadingIn, LoadingScreen::s_eLoadingState);
    EXPECT_EQ("game_Dizzy", LoadingScreen::instance()->m_strLoadScene);
    leave(door);

    // Back on the calendar: open at once, without the opening motion.
    CalendarDoor& again = makeDoor(7);
    EXPECT_TRUE(again.m_animator->isInState("open"));
    EXPECT_FLOAT_EQ(1.0f, again.m_animator->normalisedTime());
    // Adding 100 and taking the remainder by 360 accepts both forms of the angle: -100 gives 0,
    // and 260 gives 360, which also leaves 0.
    EXPECT_NEAR(0.0f, std::remainder(hingeAngle(again) + 100.0f, 360.0f), 1e-3f);
    EXPECT_FALSE(again.m_goParticleNew->activeSelf());
    EXPECT_FALSE(again.m_goParticleIdle->activeSelf());

    // Closing brings up the idle particle and not the new one, because DOOR_OPENED_7 is 1 by now.
    again.toggle();
    EXPECT_TRUE(again.m_animator->isInState("close"));
    EXPECT_EQ(0, store().getInt("DOOR_CURRENT_OPEN_7"));
    EXPECT_TRUE(again.m_goParticleIdle->activeSelf());
    EXPECT_FALSE(again.m_goParticleNew->activeSelf());
}

// Showing the door shut is not the same as closing it: toggle would write 0, but here the start
// sequence leaves the stored 1 alone.
TEST_F(CalendarDoorTest, ADoorLeftOpenBeforeItsDayShowsShutAndKeepsItsFlag) {
    store().setInt("DOOR_CURRENT_OPEN_7", 1);
    at(utc(2020, 12, 3)); // the device clock was moved back
    CalendarDoor& door = makeDoor(7);
    EXPECT_FALSE(door.m_bCanOpen);
    EXPECT_TRUE(door.m_animator->isInState("start"));
    EXPECT_EQ(1, store().getInt("DOOR_CURRENT_OPEN_7"));
}

// Both flags are read from the store at each call, so one door can serve for all the values.
TEST_F(CalendarDoorTest, OnlyAValueOfExactlyOneSetsAFlag) {
    at(utc(2020, 12, 8));
    CalendarDoor& door = makeDoor(7);
    for (int value : {0, 2, -1}) {
        store().setInt("DOOR_OPENED_7", value);
        EXPECT_FALSE(door.bWasOpened()) << value;
    }
    // A float of 1.0 does not count as the integer 1. setCurrentlyOpen then puts a proper value
    // under the same key, and the door reads as open.
    store().setFloat("DOOR_CURRENT_OPEN_7", 1.0f);
    EXPECT_FALSE(door.bCurrentlyOpen());
    door.setCurrentlyOpen(true);
    EXPECT_TRUE(door.bCurrentlyOpen());
}

// Day 3 plays "game_Saw", the one name CalendarScenes denies. loadLevel must give up before it
// writes DOOR_OPENED_3 or starts the loading screen, and the door stays open.
TEST_F(CalendarDoorTest, AGameSceneNotBuiltYetKeepsThePlayerHere) {
    at(utc(2020, 12, 10));
    CalendarDoor& door = makeDoor(3);
    door.toggle();
    log.errors.clear();
    door.loadLevel();
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_EQ("Door 3: the game scene \"game_Saw\" is not in this build yet; staying on the calendar",
              log.errors.front());
    EXPECT_FALSE(store().hasKey("DOOR_OPENED_3"));
    EXPECT_EQ(LoadingScreen::LoadingState::Finished, LoadingScreen::s_eLoadingState);
    EXPECT_TRUE(door.bCurrentlyOpen());
}

TEST_F(CalendarDoorTest, ADayMissingFromTheTableStaysLocked) {
    // Twenty entries leave the indices 0 to 19, and door 22 looks for index 21. The clock stands
    // at 24 December, so the date is not what keeps the door locked.
    LevelOrder::instance()->m_arLevels.resize(20);
    at(utc(2020, 12, 24, 12));
    log.errors.clear();
    CalendarDoor& door = makeDoor(22);
    EXPECT_FALSE(door.m_bCanOpen);
    EXPECT_FALSE(door.m_goParticleNew->activeSelf());
    // The thumbnail falls back to the last game of the table, and the start check finds no scene.
    ASSERT_GE(log.errors.size(), 2u);
    EXPECT_EQ("Index out of range: 21", log.errors[0]);
    EXPECT_EQ("LevelOrder does not contain 21", log.errors.back());
}

class CalendarDoorUVsTest : public ::testing::Test {
protected:
    // Builds a door with its texture and an anchor, and leaves the background at its defaults.
    // Each call adds a new pair of objects, so the cases of one test do not share a texture.
    CalendarDoorUVs& makeCutter(glm::vec3 anchorAt, glm::vec3 scale, glm::vec2 textureSize) {
        auto& door = world.createObject("Door");
        door.transform().setLocalScale(scale);
        auto& anchor = world.createObject("Anchor");
        anchor.transform().setPosition(anchorAt);
        door.addComponent<UiTexture>().setSize(textureSize);
        auto& uvs = door.addComponent<CalendarDoorUVs>();
        uvs.m_transAnchor = &anchor.transform();
        return uvs;
    }
    World world;
};

// The x of the anchor becomes a fraction of the background, (x + width) / (2 * width), which is
// doubled and reduced by 1 when it was above one half. In the third row 5.688889 / 7.585186 is
// 0.75, and doubling less 1 gives 0.5. The y fraction is used undoubled.
TEST_F(CalendarDoorUVsTest, TheCutFollowsTheAnchorOnTheBackground) {
    struct Case {
        const char* what;
        glm::vec3 anchor, scale;
        glm::vec2 size, background;
        UiRect rect;
    };
    // The expected width is 4 * scale.x / (size.x * background.x) and the height 2 * scale.y /
    // (size.y * background.y). In the last row that is 240 / 1000 = 0.24 and 120 / 800 = 0.15.
    const glm::vec2 defaults{3.792593f, 1.991667f};
    const Case cases[] = {
        {"centre: not above one half, so doubled", {0, 0, 0}, {1, 1, 1}, {1, 1}, defaults, {1.0f, 0.5f, 1.054687f, 1.004184f}},
        {"left edge, bottom", {-3.792593f, -1.991667f, 0}, {1, 1, 1}, {1, 1}, defaults, {0.0f, 0.0f, 1.054687f, 1.004184f}},
        {"right half maps onto the whole width", {1.896296f, 0.995833f, 0}, {1, 1, 1}, {1, 1}, defaults, {0.5f, 0.75f, 1.054687f, 1.004184f}},
        {"the door's scale widens the cut", {0, 0, 0}, {0.5f, 2, 1}, {2, 2}, defaults, {1.0f, 0.5f, 0.263672f, 1.004184f}},
        {"a 1000 by 800 background", {-250, 100, 0}, {60, 60, 1}, {2, 2}, {500, 400}, {0.5f, 0.625f, 0.24f, 0.15f}},
    };
    for (const auto& c : cases) {
        CalendarDoorUVs& uvs = makeCutter(c.anchor, c.scale, c.size);
        uvs.m_v2BackgroundSize = c.background;
        uvs.updateUVs();
        const UiRect r = uvs.m_texture->uvRect();
        EXPECT_NEAR(c.rect.x, r.x, 1e-5f) << c.what;
        EXPECT_NEAR(c.rect.y, r.y, 1e-5f) << c.what;
        EXPECT_NEAR(c.rect.width, r.width, 1e-5f) << c.what;
        EXPECT_NEAR(c.rect.height, r.height, 1e-5f) << c.what;
    }
}

// Scales of 2 and 4 make the background count as twice as wide and four times as high, so the cut
// shrinks to about 0.5273 by 0.2510.
TEST_F(CalendarDoorUVsTest, TheBackgroundScaleScalesItsSize) {
    CalendarDoorUVs& uvs = makeCutter({0, 0, 0}, {1, 1, 1}, {1, 1});
    auto& background = world.createObject("Background");
    background.transform().setLocalScale({2, 4, 1});
    uvs.m_transBackground = &background.transform();
    uvs.updateUVs();
    EXPECT_NEAR(2.0f / (2 * 3.792593f) * 2, uvs.m_texture->uvRect().width, 1e-5f);
    EXPECT_NEAR(2.0f / (4 * 1.991667f), uvs.m_texture->uvRect().height, 1e-5f);
}

TEST_F(CalendarDoorUVsTest, WithoutAnAnchorNothingIsCut) {
    CalendarDoorUVs& uvs = makeCutter({1, 1, 0}, {1, 1, 1}, {1, 1});
    uvs.m_transAnchor = nullptr;
    auto* texture = uvs.object().getComponent<UiTexture>();
    // An unusual rectangle, so that a cut made in spite of the missing anchor would show as a
    // change.
    texture->setUvRect({0.25f, 0.25f, 0.5f, 0.5f});
    uvs.updateUVs();
    EXPECT_EQ((UiRect{0.25f, 0.25f, 0.5f, 0.5f}), texture->uvRect());
}

} // namespace
} // namespace yb
