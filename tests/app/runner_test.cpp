// The headless runner end to end, in process: options and a script in, the game's log out.
#include "app/runner.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/store/store.h"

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
    void onFrame() override {
        auto& input = world().service<Input>();
        if (input.pointerPressed())
            say(fmt::format("pressed at {} {}", input.pointerPosition().x, input.pointerPosition().y));
        if (input.pointerReleased()) say("released");
        if (input.backPressed()) say("back");
        if (input.acceleration().x != m_tilt) say(fmt::format("tilt {}", m_tilt = input.acceleration().x));
    }
    void onPressed() override { say("clicked"); }
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.op("wave", [this] {
            say("wave");
            world().service<Store>().setInt("waves", 1);
        });
    }

private:
    float m_tilt = 0.0f;
    World& world() const { return object().world(); }
    void say(const std::string& what) const {
        logLine(fmt::format("{} {}: {}", world().time().frame, object().name(), what));
    }
};

class StageScenes : public SceneSource {
public:
    bool has(std::string_view name) const override { return name == "stage"; }
    std::vector<std::string> names() const override { return {"stage"}; }
    bool build(World& world, std::string_view) override {
        auto& hero = world.createObject("Hero", nullptr, false);
        hero.addComponent<Greeter>();
        auto& crowd = world.createObject("Crowd", nullptr, false);
        world.createObject("Fan", &crowd.transform(), false).addComponent<Greeter>();
        world.bringToLife(hero);
        world.bringToLife(crowd);
        return true;
    }
};

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / fmt::format("yb-runner-{}", ::getpid());
        std::filesystem::create_directories(m_dir);
        m_game.setUp = [](World& world, RunMode) { world.setSceneSource(std::make_unique<StageScenes>()); };
        m_previous = setLogSink([this](LogLevel level, std::string_view text) {
            m_log.push_back((level == LogLevel::Error ? std::string(kErrorMarker) : std::string()) +
                            std::string(text));
        });
    }
    void TearDown() override {
        setLogSink(m_previous);
        std::filesystem::remove_all(m_dir);
    }

    int run(const std::string& script, std::int64_t frames = 120) {
        std::ofstream(m_dir / "input.txt") << script;
        Options options;
        options.headless = true;
        options.frames = frames;
        options.inputFile = (m_dir / "input.txt").string();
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
    const std::vector<std::string> expected = {
        "1 Hero: first frame",
        "1 Fan: first frame",
        "31 Hero: pressed at 640 360",
        "31 Fan: pressed at 640 360",
        "34 Hero: released",
        "34 Fan: released",
        "61 Hero: back",
        "61 Fan: back",
        "73 Hero: tilt 0.25",
        "73 Fan: tilt 0.25",
        "90 Fan: clicked",
        "96 Hero: wave",
        "waves = 1",
    };
    EXPECT_EQ(expected, m_log);

    auto first = m_log;
    m_log.clear();
    std::filesystem::remove(m_dir / "yulebox.db");
    ASSERT_EQ(0, run(script));
    EXPECT_EQ(first, m_log);
}

TEST_F(RunnerTest, FailuresOfTheRunItselfSetTheExitStatus) {
    EXPECT_EQ(2, run("1.0 press 1\n"));
    ASSERT_FALSE(m_log.empty());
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

} // namespace
} // namespace yb
