#pragma once
// Texture widgets: a whole picture, or the part of it given by a texture rectangle.
#include "engine/ui/widget.h"

namespace yb {

class UiTexture final : public Widget {
    YB_COMPONENT(UiTexture)
public:
    Res<Picture> m_texture;
    UiRect m_rectUV{0, 0, 1, 1}; // uv units, v up; parts outside 0..1 repeat the picture

    void visit(FieldVisitor& v) override;

    const Res<Picture>& texture() const { return m_texture; }
    void setTexture(Res<Picture> t) { m_texture = std::move(t); }
    const UiRect& uvRect() const { return m_rectUV; }
    void setUvRect(const UiRect& r) { m_rectUV = r; }

    void build(UiDrawBuilder& out) const override;
};

} // namespace yb
