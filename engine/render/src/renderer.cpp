// One render: collect what is drawn, then for each camera in depth order clear, draw the opaque
// batches (instanced), then the transparent things far to near, merging neighbouring quads that
// share a texture into one draw; last the screen overlay over the whole picture.
//
// Sections: collection · per-camera lists · GL submission · the Renderer.
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderers.h"
#include "gpu.h"
#include "walk.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <optional>
#include <tuple>
#include <variant>

namespace yb {
namespace {

// --- Collection ---------------------------------------------------------------------------

struct MeshItem {
    // Borrowed from the world for one render; the mesh, matrix and layer beside it are worked out
    // once and serve each camera.
    const MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model;
    int layer;
};

// One drawBillboards call. It is sorted and drawn as a unit, and owns its copy of the quads until
// the frame ends.
struct BillboardBatch {
    std::shared_ptr<Picture> texture;
    std::vector<Billboard> billboards;
    BlendMode blend;
    int layer;
};

// What could be drawn this frame, before any camera's layer mask is applied. The component
// pointers are borrowed, so a Scene must not outlive the render call that made it.
struct Scene {
    std::vector<MeshItem> meshes;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const TextMesh*> texts;
};

// Leaves out what has nothing to show: a renderer without a mesh, a sprite without a picture, an
// empty text. Layers are tested later, as each camera has its own mask.
Scene collect(World& world) {
    Scene s;
    detail::forEachActive<MeshRenderer>(world, [&](MeshRenderer& r) {
        if (auto mesh = r.drawnMesh())
            s.meshes.push_back({&r, std::move(mesh), r.transform().localToWorld(), r.object().layer()});
    });
    detail::forEachActive<SpriteRenderer>(world, [&](SpriteRenderer& r) {
        if (r.sprite) s.sprites.push_back(&r);
    });
    detail::forEachActive<TextMesh>(world, [&](TextMesh& t) {
        if (!t.text.empty()) s.texts.push_back(&t);
    });
    return s;
}

// --- Per-camera lists ---------------------------------------------------------------------

struct Batch {
    // One instanced draw. Mesh, texture, shading and rect are set once per draw, so all its
    // instances must agree on them.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Picture> texture;
    Shading shading;
    glm::vec4 rect;
    std::size_t first = 0; // into the frame's instances
    std::size_t count = 0;
};

// A stretch of the quad index buffer drawn in one call. Both numbers count indices, not bytes or
// quads.
struct QuadRun {
    std::shared_ptr<Picture> texture;
    BlendMode blend;
    std::size_t firstIndex, indexCount;
};
using Step = std::variant<Batch, QuadRun>; // transparent meshes are batches of one

// Colour and emission travel with the instance, which is why objects that differ only in these can
// share a batch.
Instance instanceOf(const MeshItem& m) {
    const Material& mat = *m.renderer->material;
    return {m.model, mat.color().vec(), mat.color(Material::kEmissionColor).vec()};
}

// Appends one quad; corners in the order bottom-left, bottom-right, top-left, top-right.
void addQuad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, const glm::vec3 (&p)[4],
             const glm::vec2 (&uv)[4], const glm::vec4& color) {
    // Indices are absolute within the shared vertex list, so any run can be drawn without a base
    // vertex. The second quad has base 4 and gets 4, 5, 7 and 4, 7, 6: both triangles
    // counter-clockwise.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The normal only fills the vertex format, since quads are drawn unlit.
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], {0, 0, -1}, uv[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
}

// Batches of both lists point into `instances` by position and quad runs into `quadIndices`, so
// the lists belong together and are uploaded together before any of them is drawn.
struct CameraLists {
    std::vector<Batch> opaque;
    std::vector<Step> transparent;
    std::vector<Instance> instances;
    std::vector<Vertex> quadVertices;
    std::vector<std::uint32_t> quadIndices;
};

// Neighbouring overlay quads that share both texture and clip, and so need one draw.
struct OverlayRun {
    std::shared_ptr<Picture> texture;
    std::optional<ScreenClip> clip;
    std::size_t firstIndex, indexCount;
};

// The overlay of one frame: quads in the mesh vertex format, so the quad path draws them.
struct Overlay {
    std::vector<OverlayRun> runs;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void add(std::shared_ptr<Picture> texture, std::span<const ScreenVertex> corners, const std::optional<ScreenClip>& clip) {
        // Only the last run is compared, because joining an earlier one would break the queued
        // order: textures A, A, B, A make three runs. The new run starts at the present end of the
        // indices.
        if (runs.empty() || runs.back().texture != texture || runs.back().clip != clip)
            runs.push_back({std::move(texture), clip, indices.size(), 0});
        // Takes whole quads only: of 10 corners, 8 make two quads and the last 2 are ignored.
        for (std::size_t q = 0; q + 4 <= corners.size(); q += 4) {
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (std::size_t i = q; i < q + 4; ++i)
                vertices.push_back({{corners[i].position, 0}, {0, 0, -1}, corners[i].uv, corners[i].color.vec()});
            // These corners go round the quad, unlike addQuad's row by row order, hence the
            // different index pattern.
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            runs.back().indexCount += 6;
        }
    }
    // The runs hold positions in `indices`, and those hold positions in `vertices`, so all three
    // are emptied at once.
    void clear() {
        runs.clear();
        vertices.clear();
        indices.clear();
    }
};

// Sorts one scene into draw lists for one camera, without touching GL. It keeps references to its
// arguments, which must live until build returns.
class ListBuilder {
public:
    ListBuilder(const Camera& cam, const CameraView& view, const Scene& scene, const std::vector<BillboardBatch>& bb)
        : m_cam(cam), m_view(view), m_scene(scene), m_billboards(bb) {}

    // Moves the result out, so a builder serves for one call. The opaque instances come first in
    // the shared list, followed by those of transparent meshes.
    CameraLists build() {
        opaque();
        transparent();
        return std::move(m_out);
    }

private:
    // A transparent thing waiting to be sorted; the pointer's type later chooses the matching add
    // overload.
    struct Pending {
        int order;
        float depth;
        std::variant<const MeshItem*, const SpriteRenderer*, const TextMesh*, const BillboardBatch*> what;
    };

    // Depth along the camera's forward axis, larger being farther. It is not the straight-line
    // distance, so things side by side on a plane facing the camera get equal depths.
    float depthOf(const glm::vec3& world) const { return glm::vec3(m_view.view() * glm::vec4(world, 1.0f)).z; }

    void opaque() {
        using Key = std::tuple<const Mesh*, const Picture*, Shading, float, float, float, float>;
        // The key holds whatever a draw sets once, while colours stay out of it: three cubes with
        // the same mesh, texture, shading and rect but different colours become one batch of 3.
        // The groups come in key order, which is harmless here because the depth test settles what
        // is in front.
        std::map<Key, std::vector<const MeshItem*>> groups;
        for (const MeshItem& m : m_scene.meshes) {
            const Material& mat = *m.renderer->material;
            if (mat.transparent || !m_cam.seesLayer(m.layer)) continue;
            const glm::vec4& r = mat.textureRect;
            groups[{m.mesh.get(), mat.texture.get(), mat.shading, r.x, r.y, r.z, r.w}].push_back(&m);
        }
        for (auto& [_, items] : groups) {
            // Any member would do, as the group agrees on every value read from this material.
            const Material& mat = *items.front()->renderer->material;
            // `first` is taken before the group's instances are appended: groups of 3 and 2 start
            // at 0 and 3.
            Batch b{items.front()->mesh, mat.texture, mat.shading, mat.textureRect, m_out.instances.size(), items.size()};
            for (const MeshItem* m : items) m_out.instances.push_back(instanceOf(*m));
            m_out.opaque.push_back(std::move(b));
        }
    }

    void transparent() {
        std::vector<Pending> pending;
        // Meshes and billboards have no sorting order and count as 0, so a sprite of order -1
        // draws before them and one of order 1 after them, whatever the depth. A mesh is placed by
        // its origin, the fourth column of its matrix.
        for (const MeshItem& m : m_scene.meshes)
            if (m.renderer->material->transparent && m_cam.seesLayer(m.layer))
                pending.push_back({0, depthOf(glm::vec3(m.model[3])), &m});
        for (const SpriteRenderer* s : m_scene.sprites)
            if (m_cam.seesLayer(s->object().layer()))
                pending.push_back({s->sortingOrder, depthOf(s->transform().position()), s});
        for (const TextMesh* t : m_scene.texts)
            if (m_cam.seesLayer(t->object().layer()))
                pending.push_back({t->sortingOrder, depthOf(t->transform().position()), t});
        // The empty test has to come before centreOf, which divides by the number of billboards.
        for (const BillboardBatch& b : m_billboards)
            if (m_cam.seesLayer(b.layer) && !b.billboards.empty()) pending.push_back({0, depthOf(centreOf(b)), &b});
        // Order counts before depth: (order 0, depth 5), (0, 9) and (1, 20) draw as 9, 5, 20. Full
        // ties keep the order gathered above: meshes, sprites, texts, billboards.
        std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
            return a.order != b.order ? a.order < b.order : a.depth > b.depth;
        });
        // Steps are added in sorted order, so quads are merged only where they are neighbours in
        // that order.
        for (const Pending& p : pending) std::visit([this](auto* what) { add(*what); }, p.what);
    }

    // The mean position gives the whole batch one depth. Its billboards are not sorted among
    // themselves but draw in the order they were queued.
    static glm::vec3 centreOf(const BillboardBatch& b) {
        glm::vec3 sum{0.0f};
        for (const Billboard& bb : b.billboards) sum += bb.position;
        return sum / float(b.billboards.size());
    }

    void add(const MeshItem& m) {
        const Material& mat = *m.renderer->material;
        // A batch of its own even when the next mesh is alike, which keeps the far to near order
        // simple. The instance index is read before the push below, so it names the new instance.
        m_out.transparent.push_back(Batch{m.mesh, mat.texture, mat.shading, mat.textureRect, m_out.instances.size(), 1});
        m_out.instances.push_back(instanceOf(m));
    }

    void add(const SpriteRenderer& s) {
        const glm::vec2 half = s.size() * 0.5f;
        const glm::mat4 model = s.transform().localToWorld();
        auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0, 1)); };
        // v = 0 is the picture's top row, so an unflipped sprite has vTop 0 and vBottom 1. A flip
        // swaps the two ends of its axis and leaves the corners where they are, so the winding
        // does not change.
        const float u0 = s.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, vTop = s.flipY ? 1.0f : 0.0f, vBottom = 1.0f - vTop;
        const glm::vec3 p[4] = {at(-half.x, -half.y), at(half.x, -half.y), at(-half.x, half.y), at(half.x, half.y)};
        const glm::vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
        // Comes before addQuad, because a new run records the present index count as its start.
        quadsFor(std::static_pointer_cast<Picture>(s.sprite.erased()), BlendMode::Alpha);
        addQuad(m_out.quadVertices, m_out.quadIndices, p, uv, s.color.vec());
        extendRun();
    }

    void add(const TextMesh& t) {
        auto font = Font::shared(t.font);
        // Leaves before a run is opened when there is no font to take an atlas from.
        if (!font) return;
        const glm::mat4 model = t.transform().localToWorld();
        auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0, 1)); };
        // All glyphs use the one atlas, so a text needs a single run, and neighbouring texts in
        // the same font can join it.
        quadsFor(font->atlas(), BlendMode::Alpha);
        for (const GlyphQuad& q : t.layout().quads) {
            const glm::vec3 p[4] = {at(q.min.x, q.min.y), at(q.max.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y)};
            // uvMin belongs to the glyph's top edge, so the two bottom corners take uvMax.y.
            const glm::vec2 uv[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}};
            addQuad(m_out.quadVertices, m_out.quadIndices, p, uv, t.color.vec());
            extendRun();
        }
    }

    void add(const BillboardBatch& b) {
        // The camera's own x and y axes in world space; spanning the quads with them keeps the
        // quads parallel to the screen.
        const glm::vec3 right{m_view.cameraToWorld[0]}, up{m_view.cameraToWorld[1]};
        quadsFor(b.texture, b.blend);
        for (const Billboard& bb : b.billboards) {
            const float a = glm::radians(bb.rotation), c = std::cos(a), s = std::sin(a);
            auto corner = [&](float x, float y) {
                // Scaled before it is turned, so an oblong quad keeps its shape. At 90 degrees
                // with size 1, the corner (0.5, -0.5) becomes (0.5, 0.5): bottom right moves to
                // top right, counter-clockwise.
                x *= bb.size.x;
                y *= bb.size.y;
                return bb.position + right * (x * c - y * s) + up * (x * s + y * c);
            };
            const glm::vec4& r = bb.uvRect;
            const glm::vec3 p[4] = {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(-0.5f, 0.5f), corner(0.5f, 0.5f)};
            // uvRect is offset and scale: (0.5, 0, 0.5, 0.5) covers u from 0.5 to 1 and v from 0
            // to 0.5, with 0.5 at the bottom corners.
            const glm::vec2 uv[4] = {{r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}, {r.x, r.y}, {r.x + r.z, r.y}};
            addQuad(m_out.quadVertices, m_out.quadIndices, p, uv, bb.color.vec());
            extendRun();
        }
    }

    // Starts a quad run unless the last step is a run with this texture and blend.
    void quadsFor(std::shared_ptr<Picture> texture, BlendMode blend) {
        // Only the last step may be extended: joining an earlier run would draw this quad before
        // the things sorted between them.
        if (!m_out.transparent.empty())
            if (auto* run = std::get_if<QuadRun>(&m_out.transparent.back()); run && run->texture == texture && run->blend == blend)
                return;
        m_out.transparent.push_back(QuadRun{std::move(texture), blend, m_out.quadIndices.size(), 0});
    }
    // Six indices for each addQuad. The last step must be a quad run, which quadsFor has seen to;
    // otherwise std::get throws.
    void extendRun() { std::get<QuadRun>(m_out.transparent.back()).indexCount += 6; }

    const Camera& m_cam;
    const CameraView& m_view;
    const Scene& m_scene;
    const std::vector<BillboardBatch>& m_billboards;
    CameraLists m_out;
};

} // namespace

// --- GL submission ------------------------------------------------------------------------

struct Renderer::Frame {
    Gpu& gpu;
    RenderStats& stats;

    void useBlend(bool on, BlendMode mode = BlendMode::Alpha) {
        if (!on) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        // Alpha has factors of its own. Additive leaves the target's alpha alone; Alpha blending
        // keeps an opaque target opaque: a source of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the
        // colour factors would give 0.75.
        if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void draw(const Batch& b) {
        // Fetched before the VAO is bound, since an upload inside get ends by unbinding its VAO.
        GpuMesh& m = gpu.meshes.get(b.mesh, gpu.instanceBuffer);
        glBindVertexArray(m.vao);
        // The VAO still points at the instances of its last draw, so it is set to this batch's
        // start each time.
        setInstanceLayout(gpu.instanceBuffer, b.first);
        glBindTexture(GL_TEXTURE_2D, gpu.textures.get(b.texture));
        glUniform4fv(gpu.program.textureRect, 1, glm::value_ptr(b.rect));
        glUniform1i(gpu.program.lit, b.shading == Shading::Lit ? 1 : 0);
        // Meshes tile their picture by the material's texture scale; sprites, text and billboards
        // keep the textures' clamped edges.
        glBindSampler(0, gpu.repeatSampler);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        // Unbound again so that quads drawn next get their texture's own clamping.
        glBindSampler(0, 0);
        stats.drawCalls++;
        // Counted over all instances: 36 indices drawn 3 times are 36 triangles.
        stats.triangles += static_cast<int>(m.indexCount / 3 * b.count);
        stats.meshes += static_cast<int>(b.count);
    }

    void draw(const QuadRun& run) {
        // Culling, depth state and sampler are left to the caller, because camera quads and
        // overlay quads need different ones.
        glBindVertexArray(gpu.quadVao);
        // Locations 4-9 are off in the quad VAO; their constant values make an identity instance.
        const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(4 + i, identity[i]);
        glVertexAttrib4f(8, 1, 1, 1, 1);
        glVertexAttrib4f(9, 0, 0, 0, 0);
        glBindTexture(GL_TEXTURE_2D, gpu.textures.get(run.texture));
        // The quads' uv are already final, so the rect maps them to themselves.
        glUniform4f(gpu.program.textureRect, 0, 0, 1, 1);
        glUniform1i(gpu.program.lit, 0);
        useBlend(true, run.blend);
        // GL wants the start in bytes: firstIndex 12 is byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.firstIndex * sizeof(std::uint32_t)));
        stats.drawCalls++;
        stats.triangles += static_cast<int>(run.indexCount / 3);
    }

    void upload(const CameraLists& l) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
        // Refilling keeps the buffer's name, so the mesh VAOs that refer to it stay valid.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(l.instances.size() * sizeof(Instance)), l.instances.data(), GL_STREAM_DRAW);
        uploadQuads(l.quadVertices, l.quadIndices);
    }

    void uploadQuads(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
        // The VAO is bound first because it stores the index buffer binding; with another VAO
        // bound, that one's indices would be replaced. Each upload overwrites the last, so cameras
        // and overlay must draw their quads before the next upload.
        glBindVertexArray(gpu.quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.quadVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STREAM_DRAW);
    }

    // Over the whole screen in pixels, after every camera.
    void overlay(const Overlay& o, glm::vec2 screen) {
        if (o.runs.empty()) return;
        // The last camera may have left a smaller viewport.
        glViewport(0, 0, int(screen.x), int(screen.y));
        uploadQuads(o.vertices, o.indices);
        // Maps pixels to clip space with the origin at the bottom left: on 800 x 600, (400, 300)
        // lands in the centre. The quads' z of 0 lies inside the -1 to 1 range.
        const glm::mat4 pixels = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
        glUniformMatrix4fv(gpu.program.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Quad draws do not touch the sampler, so this one holds for the whole loop.
        glBindSampler(0, gpu.repeatSampler);
        for (const OverlayRun& run : o.runs) {
            // Set for each run either way, since the run before may have had a different clip or
            // none.
            if (run.clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(run.clip->min.x, run.clip->min.y, run.clip->size.x, run.clip->size.y);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            draw(QuadRun{run.texture, BlendMode::Alpha, run.firstIndex, run.indexCount});
        }
        // A scissor left on would also cut the next frame's clears.
        glDisable(GL_SCISSOR_TEST);
        glBindSampler(0, 0);
        glEnable(GL_DEPTH_TEST);
    }

    void clear(const Camera& cam, const glm::ivec4& rect) {
        // Depth stays too, so this camera's things are still hidden by nearer ones that earlier
        // cameras drew.
        if (cam.clearFlags == ClearFlags::Nothing) return;
        // glClear ignores the viewport; the scissor is what keeps it inside this camera's
        // rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        // glClear leaves depth alone while depth writes are off.
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (cam.clearFlags == ClearFlags::Color) {
            const Color& c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    void camera(const Camera& cam, const CameraView& view, const CameraLists& lists, const LightSetup& light) {
        // Rounded once, so the viewport and the clear cover the same pixels.
        const glm::ivec4 rect{std::lround(view.pixelRect.x), std::lround(view.pixelRect.y), std::lround(view.pixelRect.z),
                              std::lround(view.pixelRect.w)};
        // A camera with no pixels is skipped before it is counted or uploads anything.
        if (rect.z <= 0 || rect.w <= 0) return;
        stats.cameras++;
        glViewport(rect.x, rect.y, rect.z, rect.w);
        clear(cam, rect);
        upload(lists);
        const Program& p = gpu.program;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
        glUniform3fv(p.towardsLight, 1, glm::value_ptr(light.towardsLight));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
        glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
        glUniform1f(p.softness, light.softness);

        // Set in full for each camera: the overlay or an earlier camera's transparent steps may
        // have left culling off and blending on.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        useBlend(false);
        for (const Batch& b : lists.opaque) draw(b);

        // Transparent things are tested against the opaque depth but write none, so they cannot
        // hide what is drawn after them.
        glDepthMask(GL_FALSE);
        for (const Step& s : lists.transparent) {
            if (const auto* b = std::get_if<Batch>(&s)) {
                // A quad run before this mesh may have turned culling off.
                glEnable(GL_CULL_FACE);
                useBlend(true);
                draw(*b);
            } else {
                glDisable(GL_CULL_FACE); // text and sprites read from both sides
                draw(std::get<QuadRun>(s));
            }
        }
        glDepthMask(GL_TRUE);
    }
};

// --- The Renderer -------------------------------------------------------------------------

struct Renderer::Queue {
    // Billboards and overlay last for one frame and are emptied by render; collectors stay until
    // removed.
    std::vector<BillboardBatch> billboards;
    Overlay overlay;
    std::vector<std::pair<int, Collector>> collectors;
    // Ids count up and are not given out again on removal, so an old id does not hit a newer
    // collector. 0 is not handed out.
    int nextId = 1;
};

// Makes no GL calls: the GL names start at 0 and create fills them in.
Renderer::Renderer() : m_gpu(std::make_unique<Gpu>()), m_queue(std::make_unique<Queue>()) {}
// Defaulted here because the header only declares Gpu and Queue, and unique_ptr needs the full
// types to delete them.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create() {
    if (!glGetString(GL_VERSION)) {
        logError("cannot render: no OpenGL context is current");
        return nullptr;
    }
    // Plain new, as make_unique cannot reach the private constructor.
    std::unique_ptr<Renderer> r(new Renderer());
    Gpu& g = *r->m_gpu;
    if (!g.program.build()) return nullptr;
    glGenBuffers(1, &g.instanceBuffer);
    glGenVertexArrays(1, &g.quadVao);
    glGenBuffers(1, &g.quadVbo);
    glGenBuffers(1, &g.quadIbo);
    // The quad VAO is set up once over buffers that are still empty; later uploads refill the same
    // buffers, so the layout holds.
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    setVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glBindVertexArray(0);
    glGenSamplers(1, &g.repeatSampler);
    // This filter reads the smaller levels, which TextureCache makes for each picture it uploads.
    glSamplerParameteri(g.repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(g.repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(g.repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(g.repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return r;
}

void Renderer::attach(World& world) {
    world.addFrameHooks(*this);
    installScreenRays(world);
}

// The screen ray callback stays installed; it refers to the world and not to this renderer.
void Renderer::detach(World& world) { world.removeFrameHooks(*this); }

void Renderer::drawBillboards(std::shared_ptr<Picture> texture, std::span<const Billboard> billboards, BlendMode blend,
                              int layer) {
    // The quads are copied, so the caller's array may go once this returns.
    m_queue->billboards.push_back({std::move(texture), {billboards.begin(), billboards.end()}, blend, layer});
}

void Renderer::drawOverlay(std::shared_ptr<Picture> texture, std::span<const ScreenVertex> corners,
                           std::optional<ScreenClip> clip) {
    m_queue->overlay.add(std::move(texture), corners, clip);
}

int Renderer::addCollector(Collector collector) {
    m_queue->collectors.emplace_back(m_queue->nextId, std::move(collector));
    return m_queue->nextId++;
}

void Renderer::removeCollector(int id) {
    std::erase_if(m_queue->collectors, [id](auto& c) { return c.first == id; });
}

void Renderer::render(World& world) {
    m_stats = {};
    // Run before the scene is collected, so what collectors change in the world shows in this
    // frame. Inside this loop `collect` is the callback, not the function called below.
    for (auto& [_, collect] : m_queue->collectors) collect(*this, world);
    const Input& input = world.service<Input>();
    const glm::vec2 screen{input.screenWidth(), input.screenHeight()};
    const Scene scene = collect(world);
    const LightSetup light = currentLight(world);
    const auto cameras = activeCameras(world);

    // glUniform calls act on the program in use, so this comes before all of them.
    glUseProgram(m_gpu->program.id);
    // Texture unit 0, the same unit that the texture and sampler bindings use.
    glUniform1i(m_gpu->program.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // With no camera to clear the target, it is made black here; the overlay is still drawn on
    // top.
    if (cameras.empty()) {
        glViewport(0, 0, int(screen.x), int(screen.y));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Frame frame{*m_gpu, m_stats};
    for (const Camera* cam : cameras) {
        const CameraView view = cam->viewFor(screen);
        // The lists are a temporary that lives until camera() returns, by which time they are
        // uploaded and drawn.
        frame.camera(*cam, view, ListBuilder(*cam, view, scene, m_queue->billboards).build(), light);
    }
    frame.overlay(m_queue->overlay, screen);
    glBindVertexArray(0);
    // Emptied before the sweeps: the queues hold pictures too, and one held only by them can then
    // be dropped in this same frame.
    m_queue->billboards.clear();
    m_queue->overlay.clear();
    m_gpu->textures.sweep();
    m_gpu->meshes.sweep();
}

} // namespace yb
