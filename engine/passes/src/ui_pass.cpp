// The UI draw list as screen overlay quads: quad batches as they stand (v flipped into the
// renderer's convention), text runs laid out by the text module inside their boxes.
#include "engine/passes/passes.h"
#include "engine/text/layout.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

namespace yb {
namespace {

std::optional<ScreenClip> screenClip(const UiClip& c) {
    if (!c.enabled) return std::nullopt;
    const glm::ivec2 min{std::lround(c.min.x), std::lround(c.min.y)};
    const glm::ivec2 max{std::lround(c.max.x), std::lround(c.max.y)};
    return ScreenClip{min, glm::max(max - min, glm::ivec2(0))};
}

void drawBatch(Renderer& renderer, const UiQuadBatch& batch, std::vector<ScreenVertex>& corners) {
    corners.clear();
    for (const UiQuad& q : batch.quads)
        for (const UiVertex& v : q.v)
            corners.push_back({v.position, {v.uv.x, 1.0f - v.uv.y}, v.color});
    auto texture = batch.texture ? std::static_pointer_cast<Picture>(batch.texture.erased()) : nullptr;
    renderer.drawOverlay(std::move(texture), corners, screenClip(batch.clip));
}

// Places laid-out text in a run's box, which may be rotated: layout x along the box's bottom
// edge, layout y along its left edge, the block centred vertically.
class TextPlacer {
public:
    TextPlacer(const UiTextRun& run, const Font& font) : m_run(run) {
        const auto& b = run.box;
        const float w = glm::length(b[1] - b[0]), h = glm::length(b[3] - b[0]);
        m_x = w > 0 ? (b[1] - b[0]) / w : glm::vec2(1, 0);
        m_y = h > 0 ? (b[3] - b[0]) / h : glm::vec2(-m_x.y, m_x.x);
        const float originX = run.align == UiAlign::Left ? 0 : run.align == UiAlign::Center ? w / 2 : w;
        m_origin = b[0] + m_x * originX + m_y * (h / 2);

        TextStyle style;
        style.size = run.pixelSize;
        style.align = run.align == UiAlign::Left     ? TextAlign::Left
                      : run.align == UiAlign::Center ? TextAlign::Center
                                                     : TextAlign::Right;
        style.valign = TextVAlign::Middle;
        style.maxWidth = run.wrapWidth;
        m_layout = layoutText(font, run.text, style);
        m_lineStep = font.lineAdvance() * style.lineSpacing * run.pixelSize / Font::kBakeSize;
    }

    // Every glyph once, shifted by `offset` (pixels along the box's axes), in one flat colour or,
    // without `flat`, in the run's top-to-bottom gradient over each line.
    void emit(std::vector<ScreenVertex>& out, glm::vec2 offset, const std::optional<Color>& flat) const {
        for (const GlyphQuad& q : m_layout.quads) {
            const float lineTop = m_layout.height / 2 - float(q.line) * m_lineStep;
            auto colorAt = [&](float y) {
                if (flat) return *flat;
                return lerp(m_run.top, m_run.bottom, std::clamp((lineTop - y) / m_run.pixelSize, 0.0f, 1.0f));
            };
            auto at = [&](float x, float y) {
                return m_origin + m_x * (x + offset.x) + m_y * (y + offset.y);
            };
            out.push_back({at(q.min.x, q.min.y), {q.uvMin.x, q.uvMax.y}, colorAt(q.min.y)});
            out.push_back({at(q.max.x, q.min.y), {q.uvMax.x, q.uvMax.y}, colorAt(q.min.y)});
            out.push_back({at(q.max.x, q.max.y), {q.uvMax.x, q.uvMin.y}, colorAt(q.max.y)});
            out.push_back({at(q.min.x, q.max.y), {q.uvMin.x, q.uvMin.y}, colorAt(q.max.y)});
        }
    }

private:
    const UiTextRun& m_run;
    TextLayout m_layout;
    glm::vec2 m_x{1, 0}, m_y{0, 1}, m_origin{0};
    float m_lineStep = 0;
};

void drawText(Renderer& renderer, const UiTextRun& run, std::vector<ScreenVertex>& corners) {
    auto font = Font::shared(uiFontFace(run.font));
    if (!font || run.pixelSize <= 0) return;
    const TextPlacer text(run, *font);
    corners.clear();
    const glm::vec2 d = run.effectOffset;
    if (run.effect == UiTextEffect::Shadow) {
        text.emit(corners, d, run.effectColor);
    } else if (run.effect == UiTextEffect::Outline) {
        // Eight copies around the glyphs thicken them by the outline distance on each axis.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) text.emit(corners, {d.x * float(dx), d.y * float(dy)}, run.effectColor);
    }
    text.emit(corners, {0, 0}, std::nullopt);
    renderer.drawOverlay(font->atlas(), corners, screenClip(run.clip));
}

} // namespace

void drawUi(Renderer& renderer, const UiDrawList& list) {
    std::vector<ScreenVertex> corners;
    for (const UiDrawItem& item : list.items) {
        if (const auto* batch = std::get_if<UiQuadBatch>(&item))
            drawBatch(renderer, *batch, corners);
        else
            drawText(renderer, std::get<UiTextRun>(item), corners);
    }
}

} // namespace yb
