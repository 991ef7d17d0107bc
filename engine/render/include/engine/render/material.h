#pragma once
// Materials: how a surface looks. Shared between renderers as resources; a renderer that
// changes its look gets its own copy (MeshRenderer::material()).
#include "engine/core/color.h"
#include "engine/core/fields.h"
#include "engine/core/resource.h"

#include <array>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace yb {

enum class Shading { Lit, Unlit };
inline std::array<std::string_view, 2> enumNames(Shading) { return {"Lit", "Unlit"}; }

// One further named colour, as scene files list them.
struct ColorProperty {
    std::string name;
    Color color;
    void visit(FieldVisitor& v) {
        v.field("name", name);
        v.field("color", color);
    }
};

class Material : public Resource {
public:
    // The colour properties the shader reads: "_Color" multiplies the surface, "_EmissionColor"
    // is added after lighting. Any other name is kept for game code to read and tween.
    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    Material();

    // The named colour; white for "_Color" and black for any other name not set.
    Color color(std::string_view name = kMainColor) const;
    void setColor(std::string_view name, Color c);
    void setColor(Color c) { setColor(kMainColor, c); }
    bool hasColor(std::string_view name) const { return m_colors.find(name) != m_colors.end(); }
    const std::map<std::string, Color, std::less<>>& colors() const { return m_colors; }

    // Multiplies the colour; nullptr is plain white. Bump the picture's revision after editing it.
    std::shared_ptr<Picture> texture;
    // The part of the texture used, as offset and scale of uv ((0, 0, 1, 1) is all of it).
    glm::vec4 textureRect{0.0f, 0.0f, 1.0f, 1.0f};
    Shading shading = Shading::Lit;
    // Blended over what is behind, drawn after the opaque surfaces, far to near.
    bool transparent = false;

    // Scene-file fields: "color", "emission", "texture", "textureOffset", "textureScale",
    // "shading", "transparent", and "properties": [{"name": "_GhostColor", "color": ...}].
    void visit(FieldVisitor& v);

private:
    std::map<std::string, Color, std::less<>> m_colors;
};

} // namespace yb
