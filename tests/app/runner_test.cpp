// The headless runner end to end, in process: options and a script in, the game's log out.
#include "app/runner.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace yb {
namespace {

// Says in the log what it sees, with the frame it saw it in.
class Greeter : public Behaviour {
public:
    YB_COMPONENT(Greeter)
    void onFirstFrame() override { say("first frame"); }
    // The order of these checks is the order of the lines one object logs within a frame. The
    // pointer state is the world's, so each greeter reports a press anywhere on the screen, while
    // onPressed and onReleased below report what was routed to its own object.
    void onFrame() override {
        auto& input = world().service<Input>();
        if (input.pointerPressed())
            say(fmt::format("pressed at {} {}", input.pointerPosition().x, input.pointerPosition().y));
        if (input.pointerReleased())
            say(fmt::format("released at {} {}", input.pointerPosition().x, input.pointerPosition().y));
        if (input.backPressed()) say("back");
        // The new value is stored while the line is being formatted, so a held tilt is logged
        // once, when x changes. The start value 0 keeps a level device silent.
        if (input.acceleration().x != m_tilt) say(fmt::format("tilt {}", m_tilt = input.acceleration().x));
    }
    void onPressed() override { say("clicked"); }
    void onReleased() override { say("let go"); }
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        // A script reaches this by name, as in "call * Greeter.wave". The lambda holds this, so it
        // must not be run after the component is gone.
        v.op("wave", [this] {
            say("wave");
            world().service<Store>().setInt("waves", 1);
        });
    }

private:
    float m_tilt = 0.0f;
    World& world() const { return object().world(); }
    // The frame number in front lets the tests check when something happened and not just that it
    // did: "61 Hero: back".
    void say(const std::string& what) const {
        logLine(fmt::format("{} {}: {}", world().time().frame, object().name(), what));
    }
};

// Moves its object two units along x when a script calls it.
class Dolly : public Behaviour {
public:
    YB_COMPONENT(Dolly)
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        // At 72 pixels a unit, one slide of the camera shifts what it shows by 144 pixels to the
        // left.
        v.op("slide", [this] { transform().setPosition(transform().position() + glm::vec3(2, 0, 0)); });
    }
};

// "stage": two greeters and no camera. "board": a snowman with a collider in front of an
// orthographic main camera (72 pixels a unit on the 1280 x 720 screen), a button on a UI root, and
// objects a finger cannot reach.
class TestScenes : public SceneSource {
public:
    bool has(std::string_view name) const override { return name == "stage" || name == "board"; }
    std::vector<std::string> names() const override { return {"stage", "board"}; }
    // Any name other than "stage" builds the board, so this relies on has() having been asked
    // first.
    bool build(World& world, std::string_view name) override {
        if (name == "stage") {
            buildStage(world);
        } else {
            buildBoard(world);
        }
        return true;
    }

private:
    // The hero comes to life before the crowd, and the expected logs list Hero before Fan in each
    // frame. Fan is not passed to bringToLife itself; it comes along with its parent.
    static void buildStage(World& world) {
        auto& hero = world.createObject("Hero", nullptr, false);
        hero.addComponent<Greeter>();
        auto& crowd = world.createObject("Crowd", nullptr, false);
        world.createObject("Fan", &crowd.transform(), false).addComponent<Greeter>();
        world.bringToLife(hero);
        world.bringToLife(crowd);
    }
    static void buildBoard(World& world) {
        auto& camera = world.createObject("Main Camera", nullptr, false);
        // The camera looks along positive z from -10, so objects at z = 0 are in front of it and
        // the tree at -20 is behind.
        camera.transform().setPosition({0, 0, -10});
        auto& lens = camera.addComponent<Camera>();
        lens.orthographic = true;
        lens.main = true;
        camera.addComponent<Dolly>();

        auto& snowman = world.createObject("Snowman", nullptr, false);
        snowman.addComponent<Greeter>();
        // The middle is half a unit up, which is 36 pixels: a tap lands at y = 360 + 36 = 396.
        snowman.addComponent<BoxCollider>().setCenter({0, 0.5f, 0}); // aimed at its middle, not its feet

        auto& ui = world.createObject("UI Root", nullptr, false);
        ui.addComponent<UiRoot>();
        auto& play = world.createObject("Button Play", &ui.transform());
        // UI positions count in pixels from the screen's centre here: 640 + 300 and 360 - 200 put
        // the button at (940, 160).
        play.transform().setLocalPosition({300, -200, 0});
        play.addComponent<UiSprite>().m_v2Size = {200, 80};
        play.addComponent<UiButton>().onClicked.push_back([] { logLine("Play clicked"); });

        auto& tree = world.createObject("Far Tree", nullptr, false);
        tree.transform().setPosition({0, 0, -20});
        auto& moon = world.createObject("Moon", nullptr, false);
        // 100 units are 7200 pixels, so the moon would show at x = 7840, far beyond the 1280
        // pixels of the screen.
        moon.transform().setPosition({100, 0, 0});
        auto& hidden = world.createObject("Hidden", nullptr, false);
        hidden.setActive(false);
        for (auto* o : {&camera, &snowman, &ui, &tree, &moon, &hidden})
            world.bringToLife(*o);
    }
};

// Gives each test its own data directory and collects the log in m_log, so a test can run the game
// several times and compare plain lines.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name too: a WebAssembly process's id is the same for every process.
        m_dir = std::filesystem::temp_directory_path() /
                fmt::format("yb-runner-{}-{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        // The hook makes a new scene source for each world it is given, so runs share no scene
        // state.
        m_game.setUp = [](World& world, RunMode) { world.setSceneSource(std::make_unique<TestScenes>()); };
        // Lines of level Error get the marker in front, and the expected lists rely on it to tell
        // them from normal output. The sink captures this and must be taken out before the fixture
        // dies.
        m_previous = setLogSink([this](LogLevel level, std::string_view text) {
            m_log.push_back((level == LogLevel::Error ? std::string(kErrorMarker) : std::string()) +
                            std::string(text));
        });
    }
    void TearDown() override {
        // Restored first, so that nothing logged from here on reaches m_log.
        setLogSink(m_previous);
        std::filesystem::remove_all(m_dir);
    }

    int run(const std::string& script, std::int64_t frames = 120, std::string scene = "stage") {
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the runner opens it.
        std::ofstream(m_dir / "input.txt") << script;
        Options options;
        options.headless = true;
        options.scene = std::move(scene);
        options.frames = frames;
        options.inputFile = (m_dir / "input.txt").string();
        // The store's database lands here as well, so a second run in the same test finds what the
        // first one saved.
        options.dataDir = m_dir.string();
        return runHeadless(options, m_game);
    }

    std::filesystem::path m_dir;
    GameHooks m_game;
    LogSink m_previous;
    std::vector<std::string> m_log;
};

TEST_F(RunnerTest, PrintsTheLogInFrameOrderTheSameOnEveryRun) {
    const std::string script = "0.5 press 640 360\n"
                               "0.55 release\n"
                               "1.00 key Escape\n"
                               "1.20 tilt 0.25 0 -1\n"
                               "1.50 click \"Crowd/Fan\"\n"
                               "1.60 call * Greeter.wave\n"
                               "1.70 prefs\n";
    ASSERT_EQ(0, run(script));
    // An event at 0.5 s is due in frame 30 counted from 0, and the world counts that frame as 31.
    // The click and the call act while events are handed out, before the counter moves on, so 1.50
    // shows as 90 and not 91. With "*" one greeter answers, not both.
    const std::vector<std::string> expected = {
        "1 Hero: first frame",
        "1 Fan: first frame",
        "31 Hero: pressed at 640 360",
        "31 Fan: pressed at 640 360",
        "34 Hero: released at 640 360",
        "34 Fan: released at 640 360",
        "61 Hero: back",
        "61 Fan: back",
        "73 Hero: tilt 0.25",
        "73 Fan: tilt 0.25",
        "90 Fan: clicked",
        "90 Fan: let go",
        "96 Hero: wave",
        "waves = 1",
    };
    EXPECT_EQ(expected, m_log);

    auto first = m_log;
    m_log.clear();
    // Without this the second run would start with the stored "waves" of the first instead of an
    // empty store.
    std::filesystem::remove(m_dir / "yulebox.db");
    ASSERT_EQ(0, run(script));
    EXPECT_EQ(first, m_log);
}

TEST_F(RunnerTest, FailuresOfTheRunItselfSetTheExitStatus) {
    // A script that does not parse gives 2 and a scene that does not exist gives 1, so a caller
    // can tell them apart.
    EXPECT_EQ(2, run("1.0 press 1\n"));
    ASSERT_FALSE(m_log.empty());
    // Searching backwards from position 0 can match at the very start or not at all, so this tests
    // for a prefix.
    EXPECT_EQ(0u, m_log.front().rfind("error: ", 0)) << m_log.front();
    EXPECT_NE(std::string::npos, m_log.front().find("input.txt:1:"));

    Options options;
    options.scene = "nowhere";
    options.frames = 1;
    options.dataDir = m_dir.string();
    EXPECT_EQ(1, runHeadless(options, m_game));
    EXPECT_EQ("error: scene 'nowhere' does not exist", m_log.back());
}

TEST_F(RunnerTest, ScriptEventsThatFindNothingAreErrorLinesAndTheRunGoesOn) {
    ASSERT_EQ(0, run("0.1 click \"Nobody\"\n0.2 call \"Hero\" Greeter.dance\n0.3 call * Missing.wave\n0.4 ad "
                     "ready\n0.5 quit\n"));
    // Each line fails at a different step of the lookup: the object, the operation on a component
    // that was found, the component, and a service the test's hook does not install. The exit
    // status stays 0.
    const std::vector<std::string> expected = {
        "1 Hero: first frame",
        "1 Fan: first frame",
        "error: click: no active object \"Nobody\"",
        "error: call: Greeter has no operation dance",
        "error: call: no Missing on *",
        "error: ad: the game has no scripted advertising service",
    };
    EXPECT_EQ(expected, m_log);
}

TEST_F(RunnerTest, ATapPressesWhereTheObjectShowsAndLiftsInTheNextFrame) {
    ASSERT_EQ(0, run("1.0 tap \"Snowman\"\n"
                     "1.5 tap \"UI Root/Button Play\"\n"
                     "2.0 call \"Main Camera\" Dolly.slide\n"
                     "2.5 tap \"Snowman\"\n",
                     160, "board"));
    // The button's tap gives the snowman "pressed" and "released" lines but no "clicked", since
    // the press went to the button. After the slide the snowman shows at 640 - 144 = 496. The last
    // lift falls in frame 152, hence the limit of 160 frames instead of 120.
    const std::vector<std::string> expected = {
        "1 Snowman: first frame",
        "61 Snowman: clicked",            // the press routing's notification comes first
        "61 Snowman: pressed at 640 396", // the collider's middle, through the camera
        "62 Snowman: let go",
        "62 Snowman: released at 640 396",
        "91 Snowman: pressed at 940 160",
        "Play clicked",
        "92 Snowman: released at 940 160",
        "151 Snowman: clicked",
        "151 Snowman: pressed at 496 396", // the camera moved right: the snowman shows further left
        "152 Snowman: let go",
        "152 Snowman: released at 496 396",
    };
    EXPECT_EQ(expected, m_log);
}

// The swipe's lift is a share of the screen away from the press, so it reads the same on any shape.
TEST_F(RunnerTest, ASwipePressesWhereTheObjectShowsAndLiftsAShareOfTheScreenAway) {
    ASSERT_EQ(0, run("1.0 swipe \"Snowman\" 0.25 -0.5\n"
                     "1.5 swipe \"Nobody\" 0.1 0\n",
                     100, "board"));
    // The lift is at 640 + 0.25 * 1280 = 960 and 396 - 0.5 * 720 = 36. It is outside the collider,
    // so "let go" is missing.
    const std::vector<std::string> expected = {
        "1 Snowman: first frame",
        "61 Snowman: clicked",
        "61 Snowman: pressed at 640 396",
        "62 Snowman: released at 960 36",
        "error: swipe: no active object \"Nobody\"",
    };
    EXPECT_EQ(expected, m_log);
}

TEST_F(RunnerTest, ATapThatCannotLandIsAnErrorLineAndPressesNothing) {
    ASSERT_EQ(0, run("0.1 tap \"Nobody\"\n"
                     "0.2 tap \"Hidden\"\n"
                     "0.3 tap \"Far Tree\"\n"
                     "0.4 tap \"Moon\"\n"
                     "0.5 press 10 10\n"
                     "0.5 tap \"Snowman\"\n" // the pointer is down
                     "0.6 release\n"
                     "0.6 tap \"Snowman\"\n" // it came up in this frame
                     "0.7 quit\n",
                     120, "board"));
    // The refusal at 0.5 comes before the "pressed" line of the same frame because all events of a
    // frame are handed out before the components run. A release does not free the pointer for a
    // tap until the next frame.
    const std::vector<std::string> expected = {
        "1 Snowman: first frame",
        "error: tap: no active object \"Nobody\"",
        "error: tap: no active object \"Hidden\"",
        "error: tap: \"Far Tree\" is behind the main camera",
        "error: tap: \"Moon\" is off the screen, at pixel (7840.0, 360.0)",
        "error: tap: \"Snowman\" not tapped: the pointer is down or came up in this frame",
        "31 Snowman: pressed at 10 10",
        "error: tap: \"Snowman\" not tapped: the pointer is down or came up in this frame",
        "37 Snowman: released at 10 10",
    };
    EXPECT_EQ(expected, m_log);

    m_log.clear();
    ASSERT_EQ(0, run("0.1 tap \"Hero\"\n0.2 quit\n"));
    EXPECT_EQ("error: tap: \"Hero\" is not seen: the scene has no main camera", m_log.back());
}

} // namespace
} // namespace yb
