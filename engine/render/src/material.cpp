#include "engine/render/material.h"

#include <vector>

namespace yb {

Material::Material() { m_colors[std::string(kMainColor)] = Color{}; }

Color Material::color(std::string_view name) const {
    auto it = m_colors.find(name);
    if (it != m_colors.end()) return it->second;
    return Color{0, 0, 0, 1};
}

void Material::setColor(std::string_view name, Color c) { m_colors[std::string(name)] = c; }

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
    for (auto& [name, c] : m_colors)
        if (name != kMainColor && name != kEmissionColor) props.push_back({name, c});
    v.field("properties", props);
    for (auto& p : props) setColor(p.name, p.color);
    setColor(kMainColor, main);
    if (emission != Color{0, 0, 0, 1} || hasColor(kEmissionColor)) setColor(kEmissionColor, emission);
    texture = std::static_pointer_cast<Picture>(tex.erased());
    textureRect = {offset, scale};
}

} // namespace yb
