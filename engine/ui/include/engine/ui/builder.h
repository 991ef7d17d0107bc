#pragma once
// Turns widget geometry (local units) into draw-list items (pixels), merging consecutive quads
// that share a texture and clip into one batch.
#include "engine/ui/draw_list.h"

#include <glm/mat4x4.hpp>

namespace yb {

class UiRoot;

class UiDrawBuilder {
public:
    explicit UiDrawBuilder(UiDrawList& list) : m_list(list) {}

    // Sets up for the next widget: its local-to-UI matrix, the root it draws under, the product
    // of its panels' alphas and the clip it inherits.
    void begin(const glm::mat4& localToUi, const UiRoot& root, float panelAlpha, const UiClip& clip);

    glm::vec2 toScreen(glm::vec2 local) const;
    // Pixels per local unit along the widget's own y axis (label scale, for text size).
    float pixelsPerLocalUnit() const;
    float panelAlpha() const { return m_alpha; }

    // One quad: local corners and uvs counter-clockwise from the bottom left; `color`'s alpha
    // is multiplied by the panel alpha.
    void quad(const Res<Picture>& texture, const std::array<glm::vec2, 4>& corners,
              const std::array<glm::vec2, 4>& uvs, const Color& color);
    // An axis-aligned rectangle in local units with its uv rectangle.
    void rect(const Res<Picture>& texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const Color& color);
    // A text run; its box and clip are filled in from the local rectangle.
    void text(UiTextRun run, glm::vec2 min, glm::vec2 max);

private:
    UiDrawList& m_list;
    glm::mat4 m_toScreen{1.0f}; // local units to pixels
    float m_alpha = 1;
    UiClip m_clip;
};

} // namespace yb
