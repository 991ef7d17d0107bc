/*
 * Keeps a material's colours by name and passes its settings through a FieldVisitor. visit copies
 * them into locals, shows those to the visitor and writes them back, so one path serves both
 * reading and changing.
 */
#include "engine/render/material.h"

#include <vector>

namespace yb {

Material::Material() { m_colors[std::string(kMainColor)] = Color{}; }

Color Material::color(std::string_view name) const {
    auto it = m_colors.find(name);
    if (it != m_colors.end()) return it->second;
    // An unset name reads as opaque black, which as emission adds no light.
    return Color{0, 0, 0, 1};
}

// Looked up by the view first: a name is copied only when it is new (a tween sets one every frame).
void Material::setColor(std::string_view name, Color c) {
    if (auto it = m_colors.find(name); it != m_colors.end()) it->second = c;
    else m_colors.emplace(name, c);
}

void Material::visit(FieldVisitor& v) {
    Color main = color(kMainColor), emission = color(kEmissionColor);
    glm::vec2 offset{textureRect.x, textureRect.y}, scale{textureRect.z, textureRect.w};
    Res<Picture> tex(texture);
    v.field("color", main);
    v.field("emission", emission);
    v.field("texture", tex);
    v.field("textureOffset", offset);
    v.field("textureScale", scale);
    v.field("shading", shading);
    v.field("transparent", transparent);
    std::vector<ColorProperty> props;
    // The main and emission colours have fields of their own and are left out of the list.
    for (auto& [name, c] : m_colors)
        if (name != kMainColor && name != kEmissionColor) props.push_back({name, c});
    v.field("properties", props);
    for (auto& p : props) setColor(p.name, p.color);
    // Written after the list, so the field wins over a property of the same name.
    setColor(kMainColor, main);
    // Default emission is not stored unless already present, so a visit alone does not add it.
    if (emission != Color{0, 0, 0, 1} || hasColor(kEmissionColor)) setColor(kEmissionColor, emission);
    texture = std::static_pointer_cast<Picture>(tex.erased());
    textureRect = {offset, scale};
}

} // namespace yb
