#pragma once
// The immediate-mode GUI of the debug screens: buttons and labels placed in screen pixels, drawn
// after the scene in the world's GUI pass.
//
// Positions here are pixels from the top-left corner of the screen, y down (the immediate-mode
// GUI's own convention, unlike the rest of the engine's screen positions).
//
// A behaviour that draws implements GuiDrawer and registers with addDrawer(); it is asked to draw
// in every GUI pass while it is active and enabled. The drawing goes to a backend: the headless
// stand-in by default (it records each frame's widgets and lets a runner or a test press a button
// by its label), or Dear ImGui on a window (debug_gui_imgui.h), set by the platform backend.
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/services/weak_list.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace yb {

class DebugGui;

class GuiDrawer {
public:
    virtual ~GuiDrawer() = default;
    // Called inside the GUI pass; draws with gui.button() and gui.label().
    virtual void onGui(DebugGui& gui) = 0;
};

class GuiBackend {
public:
    virtual ~GuiBackend() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // True when the button was pressed (clicked) in this frame.
    virtual bool button(std::string_view label, glm::vec2 pos, glm::vec2 size) = 0;
    virtual void label(std::string_view text, glm::vec2 pos) = 0;
    // Pixels.
    virtual glm::vec2 screenSize() const = 0;
};

struct GuiWidget {
    enum class Kind { Button, Label };
    Kind kind = Kind::Label;
    std::string text;
    glm::vec2 pos{0};
    glm::vec2 size{0}; // zero for labels
    bool operator==(const GuiWidget&) const = default;
};

// The headless stand-in: nothing is drawn; the widgets of each frame are kept for inspection.
class HeadlessGui final : public GuiBackend {
public:
    explicit HeadlessGui(glm::vec2 screenSize = {1280, 720}) : m_screen(screenSize) {}

    void beginFrame() override;
    void endFrame() override;
    bool button(std::string_view label, glm::vec2 pos, glm::vec2 size) override;
    void label(std::string_view text, glm::vec2 pos) override;
    glm::vec2 screenSize() const override { return m_screen; }
    void setScreenSize(glm::vec2 size) { m_screen = size; }

    // The widgets of the last finished frame, in drawing order.
    const std::vector<GuiWidget>& lastFrame() const { return m_last; }
    // Presses the first button with this label in the next frame: its button() call returns
    // true there. False (and nothing queued) when the last frame drew no such button.
    bool press(std::string_view label);

private:
    glm::vec2 m_screen;
    std::vector<GuiWidget> m_current;
    std::vector<GuiWidget> m_last;
    std::string m_pending; // label of the press for the next frame
    bool m_hasPending = false;
    bool m_pressThisFrame = false;
    std::string m_pressLabel;
};

class DebugGui final : public FrameHooks {
public:
    DebugGui() : m_backend(std::make_unique<HeadlessGui>()) {}
    ~DebugGui() override;
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    // Registers a drawer (held weakly, like every component listener) and makes sure this GUI
    // takes part in the drawer's world frame.
    template <class T>
        requires std::is_base_of_v<Component, T> && std::is_base_of_v<GuiDrawer, T>
    void addDrawer(T& behaviour) {
        attach(behaviour.world());
        m_drawers.add(detail::sharedPart<GuiDrawer>(behaviour));
    }
    void removeDrawer(const GuiDrawer& drawer) { m_drawers.remove(&drawer); }

    // Widgets, for drawers inside the GUI pass. Outside it they draw nothing (an error line) and
    // no button reads as pressed.
    bool button(std::string_view label, glm::vec2 pos, glm::vec2 size);
    void label(std::string_view text, glm::vec2 pos);
    glm::vec2 screenSize() const { return m_backend->screenSize(); }

    // The platform backend puts Dear ImGui here once it has a window; null restores the
    // headless stand-in.
    void setBackend(std::unique_ptr<GuiBackend> backend);
    GuiBackend& backend() { return *m_backend; }
    // The stand-in, or nullptr when another backend draws.
    HeadlessGui* headless() { return dynamic_cast<HeadlessGui*>(m_backend.get()); }

    // The GUI pass: every live, active drawer draws one frame.
    void gui(World& world) override;

private:
    void attach(World& world);
    bool inPass(std::string_view what) const;

    std::unique_ptr<GuiBackend> m_backend;
    detail::WeakList<GuiDrawer> m_drawers;
    World* m_world = nullptr;
    bool m_inPass = false;
};

} // namespace yb
