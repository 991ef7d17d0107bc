#pragma once
// What draws: meshes, sprites and text in 3D, each on its object's transform and layer.
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/text/layout.h"

#include <memory>
#include <string>

namespace yb {

class MeshRenderer final : public Component {
    YB_COMPONENT(MeshRenderer)
public:
    MeshRenderer();
    void visit(FieldVisitor& v) override;

    // A built-in shape by name (see builtinMesh), used while `mesh` is empty.
    std::string shape = "Cube";
    Res<Mesh> mesh;
    // Never null. A clone gets a material of its own with the same values; game code may point
    // several renderers at one material.
    std::shared_ptr<Material> material;

    // The mesh drawn: `mesh`, else the built-in shape, else nullptr (an unknown shape name
    // logs one error line and draws nothing).
    std::shared_ptr<Mesh> drawnMesh() const;

private:
    mutable std::string m_reportedShape;
};

// A picture on a quad in the transform's xy plane, facing -z, centred on the object.
class SpriteRenderer final : public Component {
    YB_COMPONENT(SpriteRenderer)
public:
    void visit(FieldVisitor& v) override;

    Res<Picture> sprite;
    Color color;
    // Picture pixels per world unit: a 200 x 100 picture at 100 is 2 x 1 units.
    float pixelsPerUnit = 100.0f;
    bool flipX = false;
    bool flipY = false;
    // Sprites draw in ascending order, far to near within one order.
    int sortingOrder = 0;

    // Width and height in local units (0 x 0 without a picture).
    glm::vec2 size() const;
};

// Text standing in the world, in the transform's xy plane facing -z (readable from a default
// camera). `size` is the line height in local units.
class TextMesh final : public Component {
    YB_COMPONENT(TextMesh)
public:
    void visit(FieldVisitor& v) override;

    std::string text;
    FontFace font = FontFace::Rounded;
    float size = 1.0f;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    float maxWidth = 0.0f;
    Color color;
    int sortingOrder = 0;

    // The laid-out glyphs (cached until a field changes); empty when the font is missing.
    const TextLayout& layout() const;

private:
    mutable TextLayout m_layout;
    mutable std::string m_laidText;
    mutable TextStyle m_laidStyle{};
    mutable FontFace m_laidFont = FontFace::Rounded;
    mutable bool m_laid = false;
};

inline std::array<std::string_view, 3> enumNames(FontFace) { return {"Rounded", "RoundedBold", "Festive"}; }
inline std::array<std::string_view, 3> enumNames(TextAlign) { return {"Left", "Center", "Right"}; }
inline std::array<std::string_view, 3> enumNames(TextVAlign) { return {"Top", "Middle", "Bottom"}; }

} // namespace yb
