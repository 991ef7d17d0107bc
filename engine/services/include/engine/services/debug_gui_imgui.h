#pragma once
// Dear ImGui as the debug GUI's backend, on an SDL2 window with an OpenGL 3 context. The platform
// backend makes one after creating the window, hands it to DebugGui::setBackend(), and forwards
// every SDL event to processEvent(). ImGui has one global context: make one of these at a time.
#include "engine/services/debug_gui.h"

#include <memory>

struct SDL_Window;
union SDL_Event;

namespace yb {

class ImGuiBackend final : public GuiBackend {
public:
    // Starts ImGui for `window` and its GL context (current on this thread). nullptr, with an
    // error line, when either ImGui backend cannot start. The window must outlive the result.
    static std::unique_ptr<ImGuiBackend> create(SDL_Window* window, void* glContext,
                                                const char* glslVersion = "#version 330 core");
    ~ImGuiBackend() override;

    // True when ImGui wants this event for itself (a press on one of its buttons).
    bool processEvent(const SDL_Event& event);

    // newFrame: the renderer's and the window's frame, then ImGui's, then one full-screen,
    // invisible window that holds the widgets.
    void beginFrame() override;
    // render: closes the window and draws the frame into the current framebuffer.
    void endFrame() override;
    bool button(std::string_view label, glm::vec2 pos, glm::vec2 size) override;
    void label(std::string_view text, glm::vec2 pos) override;
    glm::vec2 screenSize() const override;

private:
    ImGuiBackend() = default;
    int m_widget = 0; // ids, so that equal labels in one frame stay apart
    bool m_sdlStarted = false;
    bool m_glStarted = false;
};

} // namespace yb
