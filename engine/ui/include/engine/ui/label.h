#pragma once
// Text labels. The text module lays the glyphs out; the label carries what it needs.
#include "engine/ui/draw_list.h"
#include "engine/ui/widget.h"

#include <string>

namespace yb {

inline std::array<std::string_view, 3> enumNames(UiAlign) {
    return {"Left", "Center", "Right"};
}
inline std::array<std::string_view, 3> enumNames(UiTextEffect) {
    return {"None", "Shadow", "Outline"};
}

class UiLabel final : public Widget {
    YB_COMPONENT(UiLabel)
public:
    std::string m_strText;
    std::string m_strFont = "Comfortaa";
    int m_iFontSize = 32; // line height, UI units
    UiAlign m_eAlignment = UiAlign::Center;
    bool m_bGradient = false; // the tint is multiplied by top/bottom colours
    Color m_colGradientTop{1, 1, 1, 1};
    Color m_colGradientBottom{0.7f, 0.7f, 0.7f, 1};
    UiTextEffect m_eEffect = UiTextEffect::None;
    Color m_colEffect{0, 0, 0, 1};
    glm::vec2 m_v2EffectDistance{1, 1}; // UI units
    bool m_bResizeToText = false;       // the widget size follows the measured text
    bool m_bWordWrap = false;           // long lines break at spaces to fit the widget's width

    void visit(FieldVisitor& v) override;

    const std::string& text() const { return m_strText; }
    void setText(std::string text);
    // Turns the gradient on with these colours.
    void setGradient(const Color& top, const Color& bottom);
    // Measured size of the text in UI units (through the world's TextMeasure).
    glm::vec2 printedSize() const;

    void updateLayout() override;
    void build(UiDrawBuilder& out) const override;
};

} // namespace yb
