/*
 * Turns component fields into what drawing needs: a mesh, a sprite size, a text layout and one
 * light setup. Each visit() passes the base Component's fields first, then its own by name.
 * drawnMesh() and layout() are const but update remembered state, so repeated calls neither repeat
 * an error nor lay out unchanged text again.
 */
#include "engine/render/light.h"
#include "engine/render/renderers.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "walk.h"

#include <glm/geometric.hpp>

namespace yb {

MeshRenderer::MeshRenderer() : material(std::make_shared<Material>()) {}

void MeshRenderer::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("shape", shape);
    v.field("mesh", mesh);
    v.field("material", *material);
}

// An assigned mesh wins over the shape name. An unknown name returns null and is logged once, not
// on every call, because m_reportedShape remembers the last name reported.
std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    if (mesh) return std::static_pointer_cast<Mesh>(mesh.erased());
    auto m = builtinMesh(shape);
    if (!m && m_reportedShape != shape) {
        m_reportedShape = shape;
        logError("MeshRenderer on " + object().path() + ": unknown shape \"" + shape + "\"");
    }
    return m;
}

void SpriteRenderer::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("sprite", sprite);
    v.field("color", color);
    v.field("pixelsPerUnit", pixelsPerUnit);
    v.field("flipX", flipX);
    v.field("flipY", flipY);
    v.field("sortingOrder", sortingOrder);
}

// A 200 x 100 sprite at 100 pixels per unit measures 2 x 1.
glm::vec2 SpriteRenderer::size() const {
    if (!sprite || pixelsPerUnit <= 0) return glm::vec2(0.0f);
    return glm::vec2(sprite->width, sprite->height) / pixelsPerUnit;
}

void TextMesh::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("text", text);
    v.field("font", font);
    v.field("size", size);
    v.field("align", align);
    v.field("valign", valign);
    v.field("maxWidth", maxWidth);
    v.field("color", color);
    v.field("sortingOrder", sortingOrder);
}

const TextLayout& TextMesh::layout() const {
    TextStyle style;
    style.size = size;
    style.align = align;
    style.valign = valign;
    style.maxWidth = maxWidth;
    // Colour and sorting order are left out because they don't affect the layout. A new field that
    // does must be compared here.
    const bool same = m_laid && m_laidText == text && m_laidFont == font && m_laidStyle.size == style.size &&
                      m_laidStyle.align == style.align && m_laidStyle.valign == style.valign &&
                      m_laidStyle.maxWidth == style.maxWidth;
    if (same) return m_layout;
    auto f = Font::shared(font);
    // A missing font yields an empty layout, which is cached like any other until an input
    // changes.
    m_layout = f ? layoutText(*f, text, style) : TextLayout{};
    m_laidText = text;
    m_laidStyle = style;
    m_laidFont = font;
    m_laid = true;
    return m_layout;
}

void Light::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("color", color);
    v.field("intensity", intensity);
    v.field("ambient", ambient);
    v.field("softness", softness);
}

LightSetup currentLight(World& world) {
    LightSetup setup;
    setup.towardsLight = glm::normalize(setup.towardsLight);
    Light* light = nullptr;
    detail::forEachActive<Light>(world, [&](Light& l) {
        // The first active light in scene order wins; later ones are ignored.
        if (!light) light = &l;
    });
    if (!light) return setup;
    // The light shines along its forward axis, so the direction towards it is the negative.
    setup.towardsLight = -light->transform().forward();
    // Intensity scales this colour only, not the ambient term below.
    setup.color = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    setup.ambient = {light->ambient.r, light->ambient.g, light->ambient.b};
    setup.softness = light->softness;
    return setup;
}

} // namespace yb
