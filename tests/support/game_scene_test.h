#pragma once
// The shared fixture of every game's tests: a game scene in a test world with the day table (day d
// plays GameKey d-1), a loading screen, the sound manager, an in-memory store, the real in-game
// menu template and every engine component type. Frames are 1/60 s; the pointer helpers go
// through the real input path, as a player's finger does.
#include "calendar/register.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio/register.h"
#include "engine/core.h"
#include "engine/data/file_scenes.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/particles/register.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/render/register.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/register.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "gamemode/game_mode_highscore.h"
#include "gamemode/game_score_manager.h"
#include "gamemode/register.h"
#include "shell/loading_screen.h"
#include "shell/register.h"
#include "shell/sound_manager.h"
#include "support/day_table.h"
#include "toolkit/feedback_effect.h"
#include "toolkit/register.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace yb::test {

// Scenes made of one object named after the scene.
class NamedScenes : public SceneSource {
public:
    bool has(std::string_view) const override { return true; }
    std::vector<std::string> names() const override { return {"game_test"}; }
    bool build(World& world, std::string_view name) override {
        world.bringToLife(world.createObject(std::string(name), nullptr, false));
        return true;
    }
};

// Counts the calls of every hook, to tell which ran and how often.
class CountingMode : public GameModeHighscore {
    YB_COMPONENT(CountingMode)
public:
    int inits = 0, starts = 0, games = 0, finishes = 0, pauses = 0, leaves = 0;
    void initGame() override {
        GameModeHighscore::initGame();
        ++inits;
    }
    void startUpdate() override { ++starts; }
    void gameUpdate() override {
        GameModeHighscore::gameUpdate();
        ++games;
    }
    void finishUpdate() override { ++finishes; }
    void pausedUpdate() override { ++pauses; }
    void buttonFinishGame() override {
        ++leaves;
        GameModeHighscore::buttonFinishGame();
    }
};

class GameSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerAudioComponents();
        registerRenderComponents();
        registerParticleComponents();
        registerUiComponents();
        registerToolkitComponents();
        registerCalendarComponents();
        registerShellComponents();
        registerGameModeComponents();
    }
    void SetUp() override {
        unsetenv(kAdAppIdVariable);
        previousSink = setLogSink([this](LogLevel level, std::string_view text) {
            (level == LogLevel::Error ? errors : lines).emplace_back(text);
        });
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        GameScoreManager::s_arIScores.clear();
        GameScoreManager::s_iScoreCache = 0;
        world.service<DeviceClock>().fix(utc(2026, 12, 24, 12));
        addClipLoader(world.service<Resources>());
        world.service<Input>().setScreenSize(1280, 720);
        world.setSceneSource(std::make_unique<NamedScenes>());
        world.loadScene("game_test");
        makeDayTable(world);
        screen = &world.createObject("LoadingScreen").addComponent<LoadingScreen>();
        world.createObject("SoundManager").addComponent<SoundManager>();
        const auto roots = world.roots();
        m_fixture.assign(roots.begin(), roots.end());
    }
    // Destroys everything a test made (the fixture's own objects stay), for the next case of a
    // table that needs a fresh game.
    void clearScene() {
        const auto roots = world.roots();
        for (auto& root : roots)
            if (std::find(m_fixture.begin(), m_fixture.end(), root) == m_fixture.end()) world.destroy(*root);
        frame();
    }
    void TearDown() override {
        setLogSink(previousSink);
        LoadingScreen::s_eLoadingState = LoadingScreen::LoadingState::Finished;
        unsetenv(kAdAppIdVariable);
    }

    // A game mode of type T (for `key`, Whack by default) with the in-game menu on an object named
    // "Game"; `configure` sets scene values before the object comes to life, as a scene file would.
    template <class T = CountingMode>
    T& makeGame(float roundTime = 45.0f, GameKey key = GameKey::Whack,
                const std::function<void(T&)>& configure = {}) {
        auto& object = world.createObject("Game", nullptr, false);
        auto& mode = object.addComponent<T>();
        mode.m_fRoundTime = roundTime;
        mode.m_eGameKey = key;
        mode.m_menuPrefab = world.service<Resources>().load<Template>("ingame_menu");
        if (configure) configure(mode);
        world.bringToLife(object);
        return mode;
    }
    // A game scene from the data files, built as the game builds it; its game mode as a T, or
    // nullptr. Checks the whole wiring of a scene: its references, templates and layers.
    template <class T>
    T* loadGameScene(const std::string& name) {
        registerPhysicsComponents();
        world.setSceneSource(std::make_unique<FileScenes>(world.service<Resources>()));
        world.loadScene(name);
        frame();
        return GameMode::current<T>();
    }
    // The main camera: at `position` looking along +z; orthographic with half height `size`, or
    // perspective when size is 0.
    Camera& makeCamera(glm::vec3 position, float size = 0.0f) {
        auto& object = world.createObject("Main Camera");
        object.transform().setPosition(position);
        auto& cam = object.addComponent<Camera>();
        cam.orthographic = size > 0.0f;
        if (cam.orthographic) cam.orthographicSize = size;
        return cam;
    }
    // A weightless ball of 0.5 kg flying at `velocity`, for games that catch or knock things.
    Rigidbody& makeBall(glm::vec3 at, glm::vec3 velocity, float radius, const std::string& name = "Ball") {
        auto& object = world.createObject(name);
        object.transform().setPosition(at);
        object.addComponent<SphereCollider>().setRadius(radius);
        auto& body = object.addComponent<Rigidbody>();
        body.setMass(0.5f);
        body.setUseGravity(false);
        body.setVelocity(velocity);
        return body;
    }
    // An object not yet alive with a trigger box of `size`: add the component that reacts to what
    // enters it, then bring it to life.
    SceneObject& makeTriggerBox(const std::string& name, glm::vec3 size) {
        auto& object = world.createObject(name, nullptr, false);
        auto& trigger = object.addComponent<BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize(size);
        return object;
    }
    // A feedback effect on `object` with one particle effect that waits to be played; with
    // `unparent` it detaches on play, so it outlives its owner.
    static SpecialEffect& addEffect(SceneObject& object, bool unparent) {
        auto& fx = object.addComponent<SpecialEffect>();
        fx.m_bUnParentOnPlay = unparent;
        auto& particles = object.addComponent<ParticleSystem>();
        particles.playOnAwake = false;
        particles.looping = false;
        fx.m_arParticles.emplace_back(&particles);
        return fx;
    }
    void setScreen(int width, int height) { world.service<Input>().setScreenSize(width, height); }
    // A button over the whole screen, as the pause button is over its part of the board; its
    // root (destroy it to take the button away) and the count of its clicks.
    struct ScreenButton {
        SceneObject* root = nullptr;
        std::shared_ptr<int> clicks = std::make_shared<int>(0);
    };
    ScreenButton coverWithButton() {
        ScreenButton cover;
        auto& root = world.createObject("UI Root", nullptr, false);
        root.addComponent<UiRoot>();
        auto& button = world.createObject("Button Pause", &root.transform(), false);
        button.addComponent<UiSprite>().m_v2Size = {5000, 5000};
        button.addComponent<UiButton>().onClicked.push_back([clicks = cover.clicks] { ++*clicks; });
        world.bringToLife(root);
        cover.root = &root;
        return cover;
    }
    void frame() {
        world.service<Input>().beginFrame();
        world.frame(1.0f / 60.0f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            frame();
    }
    // A pointer gesture: down at the first pixel, one frame at each further one, then up where it
    // stands in the frame after. One pixel is a tap.
    void gesture(const std::vector<glm::vec2>& path) {
        auto& input = world.service<Input>();
        input.beginFrame();
        input.onPointerDown(path.front());
        world.frame(1.0f / 60.0f);
        for (std::size_t i = 1; i < path.size(); ++i) {
            input.beginFrame();
            input.onPointerMove(path[i]);
            world.frame(1.0f / 60.0f);
        }
        input.beginFrame();
        input.onPointerUp(path.back());
        world.frame(1.0f / 60.0f);
    }
    void tap(glm::vec2 pixel) { gesture({pixel}); }
    // A tap where `cam` shows the world point.
    void tapWorld(const Camera& cam, glm::vec3 point) { tap(glm::vec2(cam.worldToScreenPoint(point))); }
    // From `from` to `to` in `frames` even steps after the press.
    static std::vector<glm::vec2> line(glm::vec2 from, glm::vec2 to, int frames) {
        std::vector<glm::vec2> path{from};
        for (int i = 1; i <= frames; ++i)
            path.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        return path;
    }
    void pressBack() {
        auto& input = world.service<Input>();
        input.beginFrame();
        input.onKeyDown(Key::Escape);
        world.frame(1.0f / 60.0f);
        input.beginFrame();
        input.onKeyUp(Key::Escape);
    }
    // Starts play through the menu's start button and waits out the start panel's transition.
    void startThroughMenu(GameModeHighscore& mode) {
        mode.m_menu->startGame();
        run(0.5);
        ASSERT_EQ(GameState::Running, mode.eGameMode());
    }
    bool shown(const Ref<UIToggleablePanel>& panel) const {
        return panel && panel->m_panel && panel->m_panel->object().activeInHierarchy();
    }
    bool loadsScene(const std::string& name) const {
        return LoadingScreen::s_eLoadingState == LoadingScreen::LoadingState::FadingIn &&
               screen->m_strLoadScene == name;
    }
    float timeScale() const { return world.time().timeScale; }

    World world;
    LoadingScreen* screen = nullptr;
    std::vector<std::string> lines, errors;
    LogSink previousSink;

private:
    std::vector<std::shared_ptr<SceneObject>> m_fixture;
};

} // namespace yb::test
