/*
 * Draws the debug widgets with Dear ImGui, through its SDL2 and OpenGL 3 backends. create() starts
 * the context and both backends, and the destructor undoes whatever was started. Each frame opens
 * one window over the whole display, places widgets in it by pixel, then closes and renders it.
 */
#include "engine/services/debug_gui_imgui.h"

#include "engine/core/log.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL2/SDL.h>

#include <string>

namespace yb {

std::unique_ptr<ImGuiBackend> ImGuiBackend::create(SDL_Window* window, void* glContext,
                                                   const char* glslVersion) {
    if (ImGui::GetCurrentContext()) {
        logError("debug GUI: an ImGui backend is already running");
        return nullptr;
    }
    // Made only after the context check, because its destructor destroys the current context,
    // which would otherwise be the running backend's.
    std::unique_ptr<ImGuiBackend> b(new ImGuiBackend());
    ImGui::CreateContext();
    // The debug screens keep no layout between runs.
    ImGui::GetIO().IniFilename = nullptr;
    b->m_sdlStarted = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    b->m_glStarted = b->m_sdlStarted && ImGui_ImplOpenGL3_Init(glslVersion);
    if (!b->m_glStarted) {
        logError("debug GUI: ImGui could not start on this window");
        // Dropping `b` here runs the destructor, which uses the two flags to shut down only what
        // started.
        return nullptr;
    }
    return b;
}

ImGuiBackend::~ImGuiBackend() {
    if (m_glStarted) ImGui_ImplOpenGL3_Shutdown();
    if (m_sdlStarted) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiBackend::processEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // The widgets sit on one invisible full-screen window, so ImGui's own WantCaptureMouse is true
    // everywhere: only presses on its buttons (hovered, or held since a press) stay with it.
    const bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    return press && (ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive());
}

void ImGuiBackend::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Restarting the count gives the nth button the same id in every frame; ImGui matches a press
    // to its release by id.
    m_widget = 0;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("yb_debug", nullptr, flags);
    // Begin() has read the padding by now, so the style stack can be restored at once.
    ImGui::PopStyleVar();
}

void ImGuiBackend::endFrame() {
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiBackend::button(std::string_view label, glm::vec2 pos, glm::vec2 size) {
    // Two "OK" buttons drawn first get ids 0 and 1, so a click on one does not press the other.
    ImGui::PushID(m_widget++);
    ImGui::SetCursorPos({pos.x, pos.y});
    // ImGui wants a terminated string, which a string_view does not promise, hence the copy.
    bool pressed = ImGui::Button(std::string(label).c_str(), {size.x, size.y});
    ImGui::PopID();
    return pressed;
}

void ImGuiBackend::label(std::string_view text, glm::vec2 pos) {
    // Cursor positions are relative to the window, which starts at 0,0, so they equal screen
    // pixels.
    ImGui::SetCursorPos({pos.x, pos.y});
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

glm::vec2 ImGuiBackend::screenSize() const {
    // ImGui_ImplSDL2_NewFrame() updates this size, so a resize shows from the next beginFrame().
    auto size = ImGui::GetIO().DisplaySize;
    return {size.x, size.y};
}

} // namespace yb
