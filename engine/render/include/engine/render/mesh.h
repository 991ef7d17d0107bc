#pragma once
// Triangle meshes in memory, and the shapes the game's scenes are built from. All shapes are
// centred on the origin and fit a unit box unless said otherwise; normals point outwards and
// front faces turn counter-clockwise on screen when seen from outside.
#include "engine/core/resource.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace yb {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec2 uv{0.0f}; // v = 0 at the top of a texture
    glm::vec4 color{1.0f}; // multiplies the material colour (a tree's trunk and needles)
};

class Mesh : public Resource {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
    // Bump after changing the data so the renderer uploads it again.
    std::uint32_t revision = 0;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

namespace shapes {
// Side 1, faces with their own normals and uv 0..1 each.
Mesh cube();
// Diameter 1.
Mesh sphere(int segments = 24, int rings = 16);
// Diameter 1, height 1 along y, capped.
Mesh cylinder(int segments = 24);
// Diameter 1, height 2 along y (two half spheres on a cylinder of height 1).
Mesh capsule(int segments = 24, int rings = 8);
// 1 x 1 in the xy plane facing -z (towards a default camera); uv 0..1 with v down.
Mesh quad();
// 10 x 10 in the xz plane facing up, in 10 x 10 cells.
Mesh plane();
// A flat star in the xy plane with a little depth: outer radius 0.5.
Mesh star(int points = 5, float innerRatio = 0.45f, float thickness = 0.15f);
// A fir tree: stacked green cones on a brown trunk, height 1 along y, from y = 0 up.
Mesh coneTree(int tiers = 3, int segments = 16);
// A box of the given size with rounded edges of the given radius.
Mesh roundedBox(glm::vec3 size = glm::vec3(1.0f), float radius = 0.15f, int segments = 4);
} // namespace shapes

// The shared mesh of a shape by name, as scene data writes it: "Cube", "Sphere", "Cylinder",
// "Capsule", "Quad", "Plane", "Star", "ConeTree", "RoundedBox". nullptr for another name.
std::shared_ptr<Mesh> builtinMesh(std::string_view name);

} // namespace yb
