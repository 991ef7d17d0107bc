// The debug GUI on a window through the render passes: drawn over the scene in the GUI pass,
// and letting presses away from its buttons through to the game.
#include "../render/render_fixture.h"
#include "engine/services/debug_gui.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

namespace yb::test {
namespace {

class LevelButton : public Behaviour, public GuiDrawer {
    YB_COMPONENT(LevelButton)
public:
    void onCreate() override { world().service<DebugGui>().addDrawer(*this); }
    void onGui(DebugGui& gui) override { gui.button("Level 3", {20, 30}, {100, 40}); }
};

class DebugGuiWindow : public Render {
protected:
    // The GUI's pixels: from the top left, y down.
    Rgb guiPixel(int x, int y) {
        unsigned char rgba[4] = {};
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(platform.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void frame() {
        platform.pumpEvents(world.service<Input>());
        world.frame(1.0f / 60);
    }
};

TEST_F(DebugGuiWindow, DrawsOverTheSceneAndLetsOtherPressesThrough) {
    camera().backgroundColor = Color{0.12f, 0.16f, 0.3f, 1};
    attachRenderPasses(world, *renderer, &platform);
    auto& gui = world.service<DebugGui>();
    ASSERT_EQ(gui.headless(), nullptr) << "Dear ImGui draws on the window";
    world.createObject("Debug").addComponent<LevelButton>();

    frame();
    const Rgb face = guiPixel(25, 35), beside = guiPixel(15, 35);
    EXPECT_NEAR(beside.b, 0.3 * 255, 2) << "the scene's clear colour left of the button";
    EXPECT_GT(std::abs(face.r - beside.r) + std::abs(face.g - beside.g) + std::abs(face.b - beside.b), 30)
        << "the button's face over the scene";

    // A press away from its buttons reaches the game. (Presses on them need the pointer of a real
    // window: ImGui reads SDL's mouse state, which pushed events do not move.)
    mouse(SDL_MOUSEBUTTONDOWN, 400, 300);
    frame();
    EXPECT_TRUE(world.service<Input>().pointerPressed());
    mouse(SDL_MOUSEBUTTONUP, 400, 300);
    frame();

    detachRenderPasses(world, *renderer);
    EXPECT_NE(gui.headless(), nullptr) << "the stand-in is back once the passes let go";
}

} // namespace
} // namespace yb::test
