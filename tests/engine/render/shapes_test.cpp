/*
 * Checks the geometry of the built-in meshes on the CPU. One parameterised test runs over each
 * listed shape, fetched by name through builtinMesh, and compares its bounds, normals and triangle
 * winding with the row for that shape. The plain tests after it cover what the table cannot
 * express: texture direction, the rounding of box edges and the lookup by name.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

namespace yb {
namespace {

struct ShapeCase {
    const char* name;
    glm::vec3 min, max; // bounds
    bool convex;        // normals point away from the centre of the bounds
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreWellFormedFaceOutwardsAndFitTheirBounds) {
    const ShapeCase& c = GetParam();
    auto mesh = builtinMesh(c.name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Starts inside out, so the first vertex sets both ends.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    for (const Vertex& v : mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a) {
        // The tolerance leaves room for round shapes built from flat pieces, whose vertices may
        // stop just short of the true extent.
        EXPECT_NEAR(lo[a], c.min[a], 0.02f) << c.name << " axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 0.02f) << c.name << " axis " << a;
    }
    const glm::vec3 centre = (c.min + c.max) * 0.5f;
    // Counted over the whole mesh, so a bad shape gives one failure for each kind and not one for
    // each triangle.
    int wrongWinding = 0, inward = 0;
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        ASSERT_LT(mesh->indices[t + 2], mesh->vertices.size());
        const Vertex &a = mesh->vertices[mesh->indices[t]], &b = mesh->vertices[mesh->indices[t + 1]],
                     &d = mesh->vertices[mesh->indices[t + 2]];
        // In this space a correct triangle's cross product points against its normal. Seen from
        // -z, the corners (0,0,0), (1,0,0), (0,1,0) run counter-clockwise and give +z, while the
        // normal is -z, so the dot product is negative.
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        // A triangle without area has no usable direction, so rounding alone would decide its
        // sign.
        if (glm::length(face) < 1e-7f) continue; // seams of zero area
        // Counter-clockwise on screen seen from outside, in this left-handed space.
        wrongWinding += glm::dot(face, a.normal) > 0;
        // Compares the normal with the way from the centre of the bounds to the triangle's middle.
        // That holds for convex shapes only; on a flat shape like the Quad this way lies in the
        // surface and the product is zero.
        if (c.convex) inward += glm::dot(a.normal, (a.position + b.position + d.position) / 3.0f - centre) < 0;
    }
    EXPECT_EQ(wrongWinding, 0) << c.name;
    EXPECT_EQ(inward, 0) << c.name;
}

// Not all shapes are centred on the origin: ConeTree stands on y = 0, and Star reaches further up
// than down. The lambda makes the shape's name part of the test name, so names must be letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Builtin, Shapes,
    ::testing::Values(ShapeCase{"Cube", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                      ShapeCase{"Sphere", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                      ShapeCase{"Cylinder", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                      ShapeCase{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      ShapeCase{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
                      ShapeCase{"Plane", {-5, 0, -5}, {5, 0, 5}, false},
                      ShapeCase{"Star", {-0.476f, -0.405f, -0.075f}, {0.476f, 0.5f, 0.075f}, false},
                      ShapeCase{"ConeTree", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, false},
                      ShapeCase{"RoundedBox", glm::vec3(-0.5f), glm::vec3(0.5f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, QuadFacesTheDefaultCameraWithTextureUpright) {
    Mesh q = shapes::quad();
    for (const Vertex& v : q.vertices) {
        // The default camera looks along +z, so a face turned towards it has the normal -z.
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
        EXPECT_EQ(v.uv.y, v.position.y > 0 ? 0.0f : 1.0f); // v runs down the picture
    }
}

TEST(Shapes, RoundedBoxRoundsOnlyItsEdges) {
    // Half the size less the radius gives the inner box used below: 1 - 0.25 = 0.75 along x and
    // 0.5 - 0.25 = 0.25 along y and z. Points on the flat faces also lie exactly one radius from
    // it.
    Mesh box = shapes::roundedBox({2, 1, 1}, 0.25f, 4);
    for (const Vertex& v : box.vertices) {
        // Every point is the inner box's nearest point pushed out by the radius.
        const glm::vec3 core = glm::clamp(v.position, glm::vec3(-0.75f, -0.25f, -0.25f), glm::vec3(0.75f, 0.25f, 0.25f));
        EXPECT_NEAR(glm::length(v.position - core), 0.25f, 1e-4f);
    }
}

TEST(Shapes, UnknownNamesHaveNoMeshAndKnownOnesAreShared) {
    EXPECT_EQ(builtinMesh("Teapot"), nullptr);
    EXPECT_EQ(builtinMesh("cube"), nullptr); // names are exact
    // Compares pointers, not contents: both calls must return the same mesh object.
    EXPECT_EQ(builtinMesh("Sphere"), builtinMesh("Sphere"));
}

} // namespace
} // namespace yb
