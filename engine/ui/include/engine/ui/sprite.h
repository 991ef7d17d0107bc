#pragma once
// Sprite widgets: a picture drawn simple, nine-sliced, or partly filled (a progress bar or a
// clock-like countdown).
#include "engine/ui/widget.h"

namespace yb {

enum class UiSpriteType { Simple, Sliced, Filled };
inline std::array<std::string_view, 3> enumNames(UiSpriteType) {
    return {"Simple", "Sliced", "Filled"};
}

// How a backdrop grows on screens wider or lower than the scene was made for: not at all, keeping
// its shape until it covers the whole screen, or in width only (a strip of ground along the bottom).
enum class UiCover { None, Screen, Width };
inline std::array<std::string_view, 3> enumNames(UiCover) {
    return {"None", "Screen", "Width"};
}

enum class UiFillDirection { Horizontal, Vertical, Radial };
inline std::array<std::string_view, 3> enumNames(UiFillDirection) {
    return {"Horizontal", "Vertical", "Radial"};
}

// Nine-slice borders in picture pixels.
struct UiBorder {
    float left = 0, right = 0, top = 0, bottom = 0;
    void visit(FieldVisitor& v);
};

class UiSprite final : public Widget {
    YB_COMPONENT(UiSprite)
public:
    Res<Picture> m_picture; // absent: a flat coloured rectangle
    UiSpriteType m_eType = UiSpriteType::Simple;
    UiBorder m_border;        // Sliced only
    float m_fBorderScale = 1; // UI units per picture pixel of border
    UiFillDirection m_eFillDirection = UiFillDirection::Horizontal;
    // Horizontal fills from the left, vertical from the bottom, radial clockwise from the top;
    // inverted fills from the right, from the top, or counter-clockwise.
    bool m_bInvertFill = false;
    // A backdrop (a sprite directly under its UI root) covering the screen however wide or low
    // the window.
    UiCover m_eCover = UiCover::None;

    void visit(FieldVisitor& v) override;
    void updateLayout() override;

    // Kept within 0..1; only Filled sprites use it.
    float fillAmount() const { return m_fFillAmount; }
    void setFillAmount(float f);

    void build(UiDrawBuilder& out) const override;

private:
    float m_fFillAmount = 1;
    glm::vec2 m_designSize{0.0f}; // the scene's size, which covering only ever enlarges
    void buildSliced(UiDrawBuilder& out) const;
    void buildFilled(UiDrawBuilder& out) const;
    void buildRadial(UiDrawBuilder& out) const;
};

} // namespace yb
