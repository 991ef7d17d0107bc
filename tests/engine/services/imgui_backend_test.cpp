// Dear ImGui on a real (hidden, off-screen) SDL window with an OpenGL 3.3 context: the debug
// GUI's widgets land on the pixels they were placed at.
#include "engine/services/debug_gui_imgui.h"

#include "../core/probe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver and SDL's video layer keep allocations for the life of the process (and unload
// the code that made them), so the leak checker would blame them on this test.
static void ignoreDriverAllocations(bool ignore) { ignore ? __lsan_disable() : __lsan_enable(); }
#else
static void ignoreDriverAllocations(bool) {}
#endif

namespace yb {
namespace {

// Just the GL calls the test reads back with, fetched from the context.
struct Gl {
    void (*clearColor)(float, float, float, float);
    void (*clear)(unsigned);
    void (*readPixels)(int, int, int, int, unsigned, unsigned, void*);
};

class OneButton : public Behaviour, public GuiDrawer {
    YB_COMPONENT(OneButton)
public:
    void onGui(DebugGui& gui) override {
        gui.button("Level 3", {20, 30}, {100, 40});
        gui.label("Scenes", {200, 150});
    }
};

class ImGuiWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ignoreDriverAllocations(true);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("debug gui", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
        gl.clearColor = reinterpret_cast<decltype(gl.clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
        gl.clear = reinterpret_cast<decltype(gl.clear)>(SDL_GL_GetProcAddress("glClear"));
        gl.readPixels = reinterpret_cast<decltype(gl.readPixels)>(SDL_GL_GetProcAddress("glReadPixels"));
    }
    void TearDown() override {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        ignoreDriverAllocations(false);
    }
    // RGBA at a position in GUI pixels (top-left origin; GL reads from the bottom).
    std::array<unsigned char, 4> pixel(int x, int y) {
        std::array<unsigned char, 4> rgba{};
        gl.readPixels(x, 240 - 1 - y, 1, 1, 0x1908 /*RGBA*/, 0x1401 /*UNSIGNED_BYTE*/, rgba.data());
        return rgba;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Gl gl{};
};

TEST_F(ImGuiWindow, DrawsWidgetsWhereTheyArePlaced) {
    auto backend = ImGuiBackend::create(window, context);
    ASSERT_TRUE(backend);
    {
        test::LogCapture log;
        EXPECT_FALSE(ImGuiBackend::create(window, context)) << "one ImGui at a time";
        EXPECT_EQ(log.errors.size(), 1u);
    }
    World world;
    auto& gui = world.service<DebugGui>();
    gui.setBackend(std::move(backend));
    EXPECT_EQ(gui.headless(), nullptr);
    gui.addDrawer(world.createObject("Debug").addComponent<OneButton>());

    gl.clearColor(0, 0, 0, 1);
    gl.clear(0x4000 /*COLOR_BUFFER_BIT*/);
    world.frame(1 / 60.0f);
    EXPECT_EQ(gui.screenSize(), glm::vec2(320, 240));
    using Px = std::array<unsigned char, 4>;
    const Px black{0, 0, 0, 255};
    EXPECT_NE(pixel(25, 35), black) << "the button's face";
    EXPECT_NE(pixel(115, 65), black);
    EXPECT_EQ(pixel(15, 35), black) << "left of the button";
    EXPECT_EQ(pixel(125, 65), black) << "right of the button";
    EXPECT_EQ(pixel(25, 75), black) << "below the button";
    EXPECT_EQ(pixel(300, 220), black) << "the GUI window itself is see-through";

    bool textDrawn = false;
    for (int x = 200; x < 250 && !textDrawn; ++x)
        for (int y = 150; y < 165 && !textDrawn; ++y) textDrawn = pixel(x, y) != black;
    EXPECT_TRUE(textDrawn) << "the label";

    gui.setBackend(nullptr);
    EXPECT_NE(gui.headless(), nullptr);
}

} // namespace
} // namespace yb
