/*
 * Runs the game without a visible window, at a fixed time step, fed by an optional input script.
 * The script is parsed before the world is built, so a bad one ends the run early with code 2; a
 * failed setup or screenshot gives 1. Each turn of the loop then feeds that frame's events to the
 * input, advances the world and the device clock, and checks for a screenshot or a request to
 * quit.
 */
#include "app/runner.h"

#include "app/script.h"
#include "script_player.h"

#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/passes/passes.h"
#include "engine/platform/headless.h"
#include "engine/platform/sdl2.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/text_measure.h"

#include <fmt/format.h>

namespace yb {
namespace {

bool loadScript(const Options& options, ScriptResult& script) {
    // Having no script is fine: the run simply gets no events.
    if (options.inputFile.empty()) return true;
    script = loadScriptFile(options.inputFile);
    for (const auto& e : script.errors)
        logError(fmt::format("{}:{}: {}", options.inputFile, e.line, e.message));
    return script.ok();
}

// A hidden window's GL context and a renderer, made only when a screenshot is asked for.
class ScreenshotTaker {
public:
    bool open(World& world) {
        const auto& input = world.service<Input>();
        if (!m_platform.openWindow(hiddenWindow(input.screenWidth(), input.screenHeight()))) return false;
        m_renderer = Renderer::create();
        // The window stays out of the world: its debug GUI remains the stand-in a script presses.
        if (m_renderer) attachRenderPasses(world, *m_renderer);
        return m_renderer != nullptr;
    }
    void close(World& world) {
        if (m_renderer) detachRenderPasses(world, *m_renderer);
    }
    bool shoot(World& world, const std::string& file) {
        return render::captureScreenshot(world, *m_renderer, file);
    }

private:
    Sdl2Platform m_platform;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace

int runHeadless(const Options& options, const GameHooks& game) {
    ScriptResult script;
    if (!loadScript(options, script)) return 2;

    World world;
    auto headless = std::make_unique<HeadlessPlatform>();
    headless->setDeviceLanguage(preferredLanguage());
    // Ownership moves into the world here, so the loop's quit check uses the returned reference
    // instead of the emptied pointer.
    auto& platform = world.setService<Platform>(std::move(headless));
    // Labels measure with the real fonts, so layouts and hits match the window's.
    world.setService<TextMeasure>(std::make_unique<FontTextMeasure>());
    // Set before the screenshot window is opened, because that window takes its size from the
    // input service.
    world.service<Input>().setScreenSize(options.screen.first, options.screen.second);
    const std::string scene = prepareWorld(world, options, game, RunMode::Headless);
    if (scene.empty()) return 1;
    // Presses on colliders need rays through the main camera, drawn or not.
    installScreenRays(world);
    std::unique_ptr<ScreenshotTaker> camera;
    if (!options.screenshotFile.empty()) {
        camera = std::make_unique<ScreenshotTaker>();
        if (!camera->open(world)) return 1;
    }
    world.loadScene(scene);

    auto& input = world.service<Input>();
    auto& clock = world.service<DeviceClock>();
    const auto limit = frameLimit(options);
    const float dt = static_cast<float>(options.dt);
    ScriptPlayer player(world, game);
    int status = 0;
    for (std::int64_t frame = 0; !limit || frame < *limit; ++frame) {
        input.beginFrame();
        player.deliver(eventsForFrame(script.events, frame, options.dt));
        world.frame(dt);
        clock.advance(options.dt);
        // Frames count from 0 but atFrame counts finished ones, so 1 shoots after the first frame.
        // A failed shot changes the exit code and the run goes on.
        if (camera && frame + 1 == options.atFrame && !camera->shoot(world, options.screenshotFile))
            status = 1;
        if (player.quitRequested() || platform.quitRequested()) break;
    }
    // Detaches the passes while the renderer they were attached with still exists.
    if (camera) camera->close(world);
    return status;
}

} // namespace yb
