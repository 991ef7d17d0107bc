/*
 * Turns geometry given in local units into draw items in screen pixels. begin() stores the
 * transform, alpha and clip that later quad(), rect() and text() calls apply, so it must run
 * before them whenever the source of the geometry changes. Neighbouring quads with equal texture
 * and clip share a batch, and items keep the order of the calls.
 */
#include "engine/ui/builder.h"

#include "engine/ui/root.h"

#include <glm/gtc/matrix_transform.hpp>

namespace yb {

void UiDrawBuilder::begin(const glm::mat4& localToUi, const UiRoot& root, float panelAlpha, const UiClip& clip) {
    float ppu = root.pixelsPerUnit();
    glm::vec2 half = root.screenSize() * 0.5f;
    // The scale applies first, then the shift to the screen centre: on an 800 by 600 screen at 2
    // pixels per unit, UI point (10, 5) lands at (420, 310).
    glm::mat4 uiToScreen = glm::translate(glm::mat4(1.0f), glm::vec3(half, 0.0f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(ppu, ppu, 1.0f));
    m_toScreen = uiToScreen * localToUi;
    m_alpha = panelAlpha;
    m_clip = clip;
}

glm::vec2 UiDrawBuilder::toScreen(glm::vec2 local) const {
    return glm::vec2(m_toScreen * glm::vec4(local, 0.0f, 1.0f));
}

// Takes the length of the transformed y axis, so turning a widget in the screen plane does not
// change the result.
float UiDrawBuilder::pixelsPerLocalUnit() const { return glm::length(glm::vec2(m_toScreen[1])); }

void UiDrawBuilder::quad(const Res<Picture>& texture, const std::array<glm::vec2, 4>& corners,
                         const std::array<glm::vec2, 4>& uvs, const Color& color) {
    Color c = color;
    c.a *= m_alpha;
    if (c.a <= 0) return; // invisible: keep it out of the renderer's way
    // Just the last item is a candidate for merging; joining an earlier batch would draw this quad
    // beneath whatever was added in between.
    auto* last = m_list.items.empty() ? nullptr : std::get_if<UiQuadBatch>(&m_list.items.back());
    if (!last || last->texture.get() != texture.get() || !(last->clip == m_clip)) {
        m_list.items.emplace_back(UiQuadBatch{texture, m_clip, {}});
        last = &std::get<UiQuadBatch>(m_list.items.back());
    }
    UiQuad& q = last->quads.emplace_back();
    for (int i = 0; i < 4; ++i) q.v[i] = {toScreen(corners[i]), uvs[i], c};
}

void UiDrawBuilder::rect(const Res<Picture>& texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                         glm::vec2 uvMax, const Color& color) {
    quad(texture, {min, {max.x, min.y}, max, {min.x, max.y}},
         {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}}, color);
}

void UiDrawBuilder::text(UiTextRun run, glm::vec2 min, glm::vec2 max) {
    run.top.a *= m_alpha;
    run.bottom.a *= m_alpha;
    run.effectColor.a *= m_alpha;
    // A gradient may fade to nothing at one end, so the run is dropped only when both ends are
    // invisible.
    if (run.text.empty() || (run.top.a <= 0 && run.bottom.a <= 0)) return;
    run.box = {toScreen(min), toScreen({max.x, min.y}), toScreen(max), toScreen({min.x, max.y})};
    run.clip = m_clip;
    m_list.items.emplace_back(std::move(run));
}

} // namespace yb
