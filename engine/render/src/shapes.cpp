// The generated shapes. Each is built from rings or grids of vertices and triangles whose
// winding is fixed up at the end from the normals, so generators need not care about order.
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>

namespace yb::shapes {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Returns the new vertex's index, which callers keep as the base for their triangles.
std::uint32_t add(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 color = glm::vec4(1.0f)) {
    m.vertices.push_back({p, n, uv, color});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A (cols+1) x (rows+1) grid of vertices laid out row by row, starting at `first`.
void gridTriangles(Mesh& m, std::uint32_t first, int cols, int rows) {
    // A row has one more vertex than it has cells. With cols = 2 the stride is 3, so the first
    // cell becomes triangles (0, 1, 4) and (0, 4, 3).
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            std::uint32_t i = first + r * stride + c;
            triangle(m, i, i + 1, i + stride + 1);
            triangle(m, i, i + stride + 1, i + stride);
        }
}

// Front faces must turn counter-clockwise on screen; in this left-handed space that is when
// cross(b - a, c - a) points against the outward normal.
Mesh oriented(Mesh m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the winding. Summing the three normals gives a usable
        // outward direction on curved surfaces too. For the quad's triangle 0, 1, 3 the cross
        // product is (0, 0, 1) and the normals sum to (0, 0, -3), so the dot product is -3 and the
        // order stays. Zero-area triangles give 0 and are left alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    return m;
}

// A disc of radius r at height y facing `up` (+1) or down (-1).
void disc(Mesh& m, float r, float y, float up, int segments, glm::vec4 color = glm::vec4(1.0f)) {
    const glm::vec3 n{0, up, 0};
    const std::uint32_t centre = add(m, {0, y, 0}, n, {0.5f, 0.5f}, color);
    // The rim's first point is repeated at the end, so the triangle loop needs no wrap-around.
    // With 3 segments the centre is 0, the rim is 1 to 4 and the last triangle is (0, 3, 4).
    for (int i = 0; i <= segments; ++i) {
        float a = kTau * i / segments;
        add(m, {r * std::cos(a), y, r * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)}, color);
    }
    for (int i = 0; i < segments; ++i) triangle(m, centre, centre + 1 + i, centre + 2 + i);
}

// Latitude rings of a sphere of radius r; rings above the equator are lifted by `lift`, those
// below lowered by it (a capsule), and the equator is doubled when lift > 0.
void sphereRings(Mesh& m, float r, int segments, int rings, float lift) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    int rows = 0;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = glm::pi<float>() * ring / rings; // 0 at the top
        // Tested in integers to avoid rounding. It holds for a ring only when the ring count is
        // even.
        const bool equator = 2 * ring == rings;
        // The two equator rows of a capsule share normals but sit at different heights, and the
        // grid band between them becomes the straight side. With rings = 4, ring 2 is emitted
        // twice, giving 6 rows and 5 bands.
        for (int copy = 0; copy < (equator && lift > 0 ? 2 : 1); ++copy) {
            const float shift = (polar < glm::half_pi<float>() || (equator && copy == 0)) ? lift : -lift;
            // The seam vertex is emitted twice, so the texture coordinate can run from 0 to 1
            // without jumping back inside the last cell.
            for (int s = 0; s <= segments; ++s) {
                const float az = kTau * s / segments;
                glm::vec3 n{std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
                // The shift moves the position only; the normal remains that of the sphere.
                add(m, n * r + glm::vec3(0, shift, 0), n, {float(s) / segments, float(ring) / rings});
            }
            ++rows;
        }
    }
    gridTriangles(m, first, segments, rows - 1);
}

// Sample positions along one axis of a rounded box: around each end a quarter circle.
std::vector<float> roundedSamples(float half, float radius, int segments) {
    // Without rounding, two samples are enough: a face is then a single cell.
    if (radius <= 0) return {-half, half};
    std::vector<float> s;
    // For half = 0.5, radius = 0.1 and 2 segments this yields -0.5, about -0.471 and -0.4. The
    // second loop mirrors them, so the list ascends and holds 2 * (segments + 1) values.
    for (int k = 0; k <= segments; ++k)
        s.push_back(-(half - radius) - radius * std::cos(glm::half_pi<float>() * k / segments));
    for (int k = segments; k >= 0; --k)
        s.push_back((half - radius) + radius * std::cos(glm::half_pi<float>() * k / segments));
    return s;
}

} // namespace

// With radius 0 each face gets its own four corners, 24 vertices in all, which keeps the edges
// hard.
Mesh cube() { return roundedBox(glm::vec3(1.0f), 0.0f, 1); }

Mesh sphere(int segments, int rings) {
    Mesh m;
    sphereRings(m, 0.5f, std::max(segments, 3), std::max(rings, 2), 0.0f);
    return oriented(std::move(m));
}

Mesh cylinder(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    // The side has its own rim vertices, separate from those of the discs below, because its
    // normals point outwards and theirs point up or down.
    for (float y : {0.5f, -0.5f})
        for (int s = 0; s <= segments; ++s) {
            float a = kTau * s / segments;
            glm::vec3 n{std::cos(a), 0, std::sin(a)};
            add(m, n * 0.5f + glm::vec3(0, y, 0), n, {float(s) / segments, y > 0 ? 0.0f : 1.0f});
        }
    gridTriangles(m, first, segments, 1);
    disc(m, 0.5f, 0.5f, 1, segments);
    disc(m, 0.5f, -0.5f, -1, segments);
    return oriented(std::move(m));
}

Mesh capsule(int segments, int rings) {
    Mesh m;
    // Doubling keeps the ring count even, so there is always an equator to split. Radius 0.5 plus
    // a lift of 0.5 makes the capsule 2 units tall, from -1 to 1.
    sphereRings(m, 0.5f, std::max(segments, 3), std::max(rings, 1) * 2, 0.5f);
    return oriented(std::move(m));
}

Mesh quad() {
    Mesh m;
    // The quad faces -z, and its texture coordinates put v = 0 at the top edge.
    const glm::vec3 n{0, 0, -1};
    add(m, {-0.5f, -0.5f, 0}, n, {0, 1});
    add(m, {0.5f, -0.5f, 0}, n, {1, 1});
    add(m, {-0.5f, 0.5f, 0}, n, {0, 0});
    add(m, {0.5f, 0.5f, 0}, n, {1, 0});
    gridTriangles(m, 0, 1, 1);
    return oriented(std::move(m));
}

Mesh plane() {
    Mesh m;
    // Ten one-unit cells per side span -5 to 5, giving 121 vertices and 200 triangles.
    constexpr int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            add(m, {x - 5.0f, 0, z - 5.0f}, {0, 1, 0}, {float(x) / cells, 1.0f - float(z) / cells});
    gridTriangles(m, 0, cells, cells);
    return oriented(std::move(m));
}

Mesh star(int points, float innerRatio, float thickness) {
    points = std::max(points, 3);
    const int rim = points * 2;
    std::vector<glm::vec2> outline;
    for (int i = 0; i < rim; ++i) {
        float a = glm::half_pi<float>() + kTau * i / rim; // first point straight up
        // Even entries are the tips and odd ones the notches. A five-pointed star has 10 outline
        // points, 36 degrees apart.
        float r = i % 2 == 0 ? 0.5f : 0.5f * innerRatio;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Mesh m;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 n{0, 0, side};
        const std::uint32_t centre = add(m, {0, 0, side * thickness * 0.5f}, n, {0.5f, 0.5f});
        for (auto p : outline) add(m, {p, side * thickness * 0.5f}, n, {0.5f + p.x, 0.5f - p.y});
        // Unlike a disc's rim, the outline has no repeated end point, so the modulo closes the
        // fan: with rim = 10 the last triangle uses outline points 9 and 0.
        for (int i = 0; i < rim; ++i) triangle(m, centre, centre + 1 + i, centre + 1 + (i + 1) % rim);
    }
    for (int i = 0; i < rim; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % rim];
        glm::vec2 d = glm::normalize(b - a);
        glm::vec3 n{d.y, -d.x, 0};
        // The perpendicular may point either way. a + b is twice the edge's midpoint, so a
        // negative dot product means the normal faces the centre and must be turned, or oriented()
        // would wind the wall inwards.
        if (glm::dot(glm::vec2(n), a + b) < 0) n = -n;
        const float h = thickness * 0.5f;
        // Every wall gets four vertices of its own, so neighbouring walls keep separate flat
        // normals.
        std::uint32_t v = add(m, {a, -h}, n, {0, 0});
        add(m, {b, -h}, n, {1, 0});
        add(m, {a, h}, n, {0, 1});
        add(m, {b, h}, n, {1, 1});
        gridTriangles(m, v, 1, 1);
    }
    return oriented(std::move(m));
}

Mesh coneTree(int tiers, int segments) {
    tiers = std::max(tiers, 1);
    segments = std::max(segments, 3);
    const glm::vec4 trunk{0.45f, 0.28f, 0.16f, 1.0f}, needles{0.13f, 0.42f, 0.25f, 1.0f};
    Mesh m;
    // Trunk: a short cylinder of radius 0.08 up to y = 0.2.
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (float y : {0.2f, 0.0f})
        for (int s = 0; s <= segments; ++s) {
            float a = kTau * s / segments;
            glm::vec3 n{std::cos(a), 0, std::sin(a)};
            add(m, n * 0.08f + glm::vec3(0, y, 0), n, {float(s) / segments, y > 0 ? 0.0f : 1.0f}, trunk);
        }
    gridTriangles(m, first, segments, 1);
    // Only the bottom is capped, as the lowest tier's base disc covers the trunk's top at y = 0.2.
    disc(m, 0.08f, 0.0f, -1, segments, trunk);
    // Tiers overlap, each narrower and higher than the one below.
    const float tierHeight = 0.8f / (0.6f * tiers + 0.4f);
    for (int t = 0; t < tiers; ++t) {
        // Each tier starts 0.6 of a tier height above the previous one, and the height is chosen
        // so that the last apex lands at y = 1. Three tiers are about 0.364 high, with bases near
        // 0.2, 0.418 and 0.636.
        const float base = 0.2f + t * tierHeight * 0.6f;
        // Shrinks evenly from 0.5 to 0.225; three tiers get 0.5, 0.3625 and 0.225. The max avoids
        // dividing by zero for a single tier.
        const float radius = 0.5f * (1.0f - 0.55f * t / std::max(tiers - 1, 1));
        const float apex = base + tierHeight;
        const auto ring = static_cast<std::uint32_t>(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = kTau * s / segments;
            // The slope runs outwards by radius while falling by tierHeight, so its perpendicular
            // has tierHeight outwards and radius upwards.
            glm::vec3 n = glm::normalize(glm::vec3(std::cos(a) * tierHeight, radius, std::sin(a) * tierHeight));
            // The apex is repeated for each step around the cone, so each copy can carry the
            // normal of its own direction.
            add(m, {0, apex, 0}, n, {float(s) / segments, 0}, needles);
            add(m, {radius * std::cos(a), base, radius * std::sin(a)}, n, {float(s) / segments, 1}, needles);
        }
        // Apex and base vertices alternate, so step s uses its apex, its base and the next step's
        // base. One triangle is enough because the apexes coincide.
        for (int s = 0; s < segments; ++s) triangle(m, ring + 2 * s, ring + 2 * s + 1, ring + 2 * s + 3);
        disc(m, radius, base, -1, segments, needles);
    }
    return oriented(std::move(m));
}

Mesh roundedBox(glm::vec3 size, float radius, int segments) {
    const glm::vec3 half = size * 0.5f;
    // A radius above half the shortest side would turn the inner box inside out. Size (1, 1, 0.2)
    // with radius 0.3 is therefore limited to 0.1.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    const glm::vec3 inner = half - radius;
    Mesh m;
    // Each face is a grid over the two other axes; every grid point is pushed onto the
    // rounded surface around the inner box.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order: for axis 1, u is 2 and v is 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto su = roundedSamples(half[u], radius, segments), sv = roundedSamples(half[v], radius, segments);
            const auto first = static_cast<std::uint32_t>(m.vertices.size());
            for (std::size_t j = 0; j < sv.size(); ++j)
                for (std::size_t i = 0; i < su.size(); ++i) {
                    glm::vec3 p{0.0f};
                    p[axis] = side * half[axis];
                    p[u] = su[i];
                    p[v] = sv[j];
                    // The nearest point of the inner box. In the flat middle of a face it differs
                    // from p only along the axis, so the normal is the plain face normal; near
                    // edges and corners it tilts.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    glm::vec3 n{0.0f};
                    n[axis] = side;
                    // With radius 0, p equals core and normalising the zero vector would give
                    // NaNs, so the face normal stays.
                    if (radius > 0) n = glm::normalize(p - core);
                    const glm::vec2 uv{(p[u] / size[u]) + 0.5f, 0.5f - p[v] / size[v]};
                    // For a unit box with radius 0.1, p = (0.5, 0.5, 0) has core (0.4, 0.4, 0) and
                    // ends near (0.471, 0.471, 0). The neighbouring face reaches the same point,
                    // so the two meet without a gap.
                    add(m, radius > 0 ? core + n * radius : p, n, uv);
                }
            gridTriangles(m, first, static_cast<int>(su.size()) - 1, static_cast<int>(sv.size()) - 1);
        }
    // Zero-area strips where the samples meet at the quarter circles' ends are harmless.
    return oriented(std::move(m));
}

} // namespace yb::shapes

namespace yb {

// Builds a shape on its first request and then returns that same instance, so changing the mesh
// changes it for every user of the name. Names are matched exactly, including case.
std::shared_ptr<Mesh> builtinMesh(std::string_view name) {
    // The transparent std::less<> lets find() take the string_view without building a std::string.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Mesh (*make)() = nullptr;
    // The lambdas give all generators one signature without parameters, so their default arguments
    // apply.
    static const std::pair<std::string_view, Mesh (*)()> kShapes[] = {
        {"Cube", [] { return shapes::cube(); }},         {"Sphere", [] { return shapes::sphere(); }},
        {"Cylinder", [] { return shapes::cylinder(); }}, {"Capsule", [] { return shapes::capsule(); }},
        {"Quad", [] { return shapes::quad(); }},         {"Plane", [] { return shapes::plane(); }},
        {"Star", [] { return shapes::star(); }},         {"ConeTree", [] { return shapes::coneTree(); }},
        {"RoundedBox", [] { return shapes::roundedBox(); }},
    };
    for (auto& [n, fn] : kShapes)
        if (n == name) make = fn;
    // Unknown names are not cached, so the table is searched again each time.
    if (!make) return nullptr;
    auto mesh = std::make_shared<Mesh>(make());
    mesh->setPath(std::string(name));
    return cache.emplace(std::string(name), mesh).first->second;
}

} // namespace yb
