/*
 * Carries widget calls from registered drawers to the current backend, once per GUI pass of the
 * attached world. gui() brackets the drawers with beginFrame() and endFrame(), and widget calls
 * reach the backend only between the two. The headless backend records the widgets and replays a
 * queued press one frame later.
 */
#include "engine/services/debug_gui.h"

#include "engine/core/log.h"

#include <fmt/format.h>

namespace yb {

// --- Headless stand-in ----------------------------------------------------------------------------
void HeadlessGui::beginFrame() {
    m_current.clear();
    // Takes over the queued press, so one queued while this frame is being drawn waits for the
    // next.
    m_pressThisFrame = std::exchange(m_hasPending, false);
    m_pressLabel = std::move(m_pending);
    m_pending.clear();
}

void HeadlessGui::endFrame() {
    m_last = std::move(m_current);
    m_current.clear();
    // A press whose button was not drawn this frame is dropped, not carried over.
    m_pressThisFrame = false;
}

bool HeadlessGui::button(std::string_view label, glm::vec2 pos, glm::vec2 size) {
    m_current.push_back({GuiWidget::Kind::Button, std::string(label), pos, size});
    if (!m_pressThisFrame || label != m_pressLabel) return false;
    m_pressThisFrame = false; // the first button with the label takes the press
    return true;
}

void HeadlessGui::label(std::string_view text, glm::vec2 pos) {
    m_current.push_back({GuiWidget::Kind::Label, std::string(text), pos, {0, 0}});
}

bool HeadlessGui::press(std::string_view label) {
    for (auto& w : m_last)
        if (w.kind == GuiWidget::Kind::Button && w.text == label) {
            m_pending = label;
            m_hasPending = true;
            return true;
        }
    return false;
}

// --- The GUI layer --------------------------------------------------------------------------------
DebugGui::~DebugGui() {
    if (m_world) m_world->removeFrameHooks(*this);
}

void DebugGui::attach(World& world) {
    if (m_world == &world) return;
    // Only one world is hooked at a time: attaching to a second world ends the passes from the
    // first.
    if (m_world) m_world->removeFrameHooks(*this);
    m_world = &world;
    world.addFrameHooks(*this);
}

void DebugGui::setBackend(std::unique_ptr<GuiBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<HeadlessGui>();
}

bool DebugGui::inPass(std::string_view what) const {
    if (!m_inPass) logError(fmt::format("debug GUI: {} drawn outside the GUI pass", what));
    return m_inPass;
}

bool DebugGui::button(std::string_view label, glm::vec2 pos, glm::vec2 size) {
    return inPass(label) && m_backend->button(label, pos, size);
}

void DebugGui::label(std::string_view text, glm::vec2 pos) {
    if (inPass(text)) m_backend->label(text, pos);
}

void DebugGui::gui(World&) {
    // The list is fixed here, so a drawer added during the pass first draws in the next one. The
    // activity check below runs at each drawer's turn and so sees changes made by earlier drawers.
    auto drawers = m_drawers.live();
    m_backend->beginFrame();
    m_inPass = true;
    for (auto& d : drawers) {
        auto* component = dynamic_cast<const Component*>(d.get());
        if (!component || component->isActiveAndEnabled()) d->onGui(*this);
    }
    m_inPass = false;
    m_backend->endFrame();
}

} // namespace yb
