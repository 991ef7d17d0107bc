#pragma once
// The drawing passes that join the UI toolkit, the particle effects and the debug GUI to the
// renderer. One call per world wires them all: attachRenderPasses().
//
// UI font names (UiLabel::m_strFont) and the faces they select:
//   "Rounded", "Comfortaa"                              -> FontFace::Rounded
//   "RoundedBold", "Comfortaa Bold", "ComfortaaBold"     -> FontFace::RoundedBold
//   "Festive", "Lobster", "Lobster Two", "LobsterTwo"    -> FontFace::Festive
// Any other name draws in the rounded face, with one error line per name.
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/text/font.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_measure.h"

#include <memory>
#include <optional>
#include <string_view>

namespace yb {

class Sdl2Platform;

// The face a UI font name selects; nullopt for a name not in the table above.
std::optional<FontFace> fontFaceNamed(std::string_view name);
// The same, falling back to FontFace::Rounded with one error line per unknown name.
FontFace uiFontFace(std::string_view name);

// Label sizes from the real fonts, laid out exactly as the UI pass draws them. Falls back to
// the approximation when a face's font file is missing.
class FontTextMeasure final : public TextMeasure {
public:
    glm::vec2 measure(std::string_view text, std::string_view font, float size) const override;

private:
    ApproxTextMeasure m_approx;
};

// Queues a UI draw list as the renderer's screen overlay for this frame, in list order.
void drawUi(Renderer& renderer, const UiDrawList& list);
// Queues every live particle of every active ParticleSystem of the world as billboards, each
// effect on its object's layer with its drawn texture and blend. Effects under a UI root are
// left to the UI, which draws them with its widgets.
void drawParticles(Renderer& renderer, World& world);

// Wires a world to a renderer: attaches the renderer (Renderer::attach), installs
// FontTextMeasure as the world's TextMeasure, and adds a collector that draws the world's
// particles and UI every frame. With a window (`window`, or else the world's Platform service
// when it is an Sdl2Platform with an open window) the debug GUI draws with Dear ImGui in the
// GUI pass and sees the window's events first (presses on its buttons stay with it). Calling
// it again for the same world and renderer adds nothing twice; it does put the debug GUI on a
// window that has opened since.
//
// The renderer must outlive the world, or detachRenderPasses() must run first. Call
// detachRenderPasses() before the window closes when the debug GUI was put on it (ImGui needs
// the GL context to shut down).
void attachRenderPasses(World& world, Renderer& renderer, Sdl2Platform* window = nullptr);
void detachRenderPasses(World& world, Renderer& renderer);

} // namespace yb
