/*
 * Describes a piece of text to the draw builder, in the pixel units the text run uses. Changing
 * the text refreshes the layout at once, so a label that resizes to its text has its new size
 * before the next frame.
 */
#include "engine/ui/label.h"

#include "engine/core/world.h"
#include "engine/ui/builder.h"
#include "engine/ui/text_measure.h"

namespace yb {

void UiLabel::visit(FieldVisitor& v) {
    Widget::visit(v);
    v.field("m_strText", m_strText);
    v.field("m_strFont", m_strFont);
    v.field("m_iFontSize", m_iFontSize);
    v.field("m_eAlignment", m_eAlignment);
    v.field("m_bGradient", m_bGradient);
    v.field("m_colGradientTop", m_colGradientTop);
    v.field("m_colGradientBottom", m_colGradientBottom);
    v.field("m_eEffect", m_eEffect);
    v.field("m_colEffect", m_colEffect);
    v.field("m_v2EffectDistance", m_v2EffectDistance);
    v.field("m_bResizeToText", m_bResizeToText);
    v.field("m_bWordWrap", m_bWordWrap);
}

void UiLabel::setText(std::string text) {
    m_strText = std::move(text);
    updateLayout();
}

void UiLabel::setGradient(const Color& top, const Color& bottom) {
    m_bGradient = true;
    m_colGradientTop = top;
    m_colGradientBottom = bottom;
}

glm::vec2 UiLabel::printedSize() const {
    return world().service<TextMeasure>().measure(m_strText, m_strFont, float(m_iFontSize));
}

void UiLabel::updateLayout() {
    // The measured size must be in place before the base class lays the widget out.
    if (m_bResizeToText) m_v2Size = printedSize();
    Widget::updateLayout();
}

void UiLabel::build(UiDrawBuilder& out) const {
    UiTextRun run;
    run.text = m_strText;
    run.font = m_strFont;
    float scale = out.pixelsPerLocalUnit();
    // Font size is in local units: size 20 at 1.5 pixels per unit is drawn at 30 pixels.
    run.pixelSize = float(m_iFontSize) * scale;
    run.align = m_eAlignment;
    // Without word wrap the run keeps its default wrap width.
    if (m_bWordWrap) run.wrapWidth = m_v2Size.x * scale;
    // The tint multiplies the gradient too, so tinting or fading the label affects both ends.
    run.top = m_bGradient ? m_colTint * m_colGradientTop : m_colTint;
    run.bottom = m_bGradient ? m_colTint * m_colGradientBottom : m_colTint;
    run.effect = m_eEffect;
    run.effectColor = m_colEffect;
    // The effect keeps its own colour and takes just the tint's alpha, so it fades along with the
    // text.
    run.effectColor.a *= m_colTint.a;
    // A shadow falls right and down; an outline is as thick as the distance on each axis.
    glm::vec2 d = m_v2EffectDistance * scale;
    // With y pointing up, the shadow needs a negative y: distance (2, 3) at scale 2 gives (4, -6)
    // for a shadow and (4, 6) for an outline.
    run.effectOffset = m_eEffect == UiTextEffect::Shadow ? glm::vec2(d.x, -d.y) : d;
    out.text(std::move(run), localMin(), localMax());
}

} // namespace yb
