#pragma once
// The renderer: draws every active camera's view of the world with OpenGL 3.3 core (shaders
// kept GLES 3.0 compatible). Opaque meshes are batched by mesh, texture and shading and drawn
// instanced; transparent meshes, sprites, 3D text and billboards follow, far to near.
#include "engine/core/color.h"
#include "engine/core/resource.h"
#include "engine/core/world.h"

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <span>

namespace yb {

// A camera-facing textured quad in world space (particles are drawn as these).
struct Billboard {
    glm::vec3 position{0.0f}; // centre, world units
    glm::vec2 size{1.0f};     // world units
    float rotation = 0.0f;    // degrees, counter-clockwise on screen
    Color color;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // offset and scale within the texture
};

enum class BlendMode { Alpha, Additive };

// A corner of a screen overlay quad: pixels with the origin at the bottom left; uv as meshes have
// it (v = 0 at the picture's top row), repeating outside 0..1.
struct ScreenVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

// A scissor rectangle in pixels (x, y of the bottom-left corner, width, height).
struct ScreenClip {
    glm::ivec2 min{0}, size{0};
    bool operator==(const ScreenClip&) const = default;
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int meshes = 0; // mesh renderers drawn, summed over cameras
};

class Renderer final : public FrameHooks {
public:
    // Needs the GL context current on this thread; nullptr and an error line when the shaders
    // cannot be built there. The renderer must be destroyed while that context is current.
    static std::unique_ptr<Renderer> create();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Adds the renderer to the world's frame and points yb::ScreenRays at the main camera. The
    // renderer must outlive the world or be detached first.
    void attach(World& world);
    void detach(World& world);

    // Draws the world into the bound framebuffer, sized as yb::Input's screen.
    void render(World& world) override;

    // Queues billboards for this frame's drawing; every camera that sees `layer` draws them,
    // then the queue empties. A null texture draws plain colour. Call from a collector or any
    // time before the frame's render step.
    void drawBillboards(std::shared_ptr<Picture> texture, std::span<const Billboard> billboards,
                        BlendMode blend = BlendMode::Alpha, int layer = 0);
    // Queues screen overlay quads for this frame: four corners each, counter-clockwise from the
    // bottom left. They are drawn after every camera, in the order queued, over the whole screen
    // with alpha blending, no depth test and no culling, cut to `clip` when given. A null
    // texture draws plain colour. The queue empties with the frame, like billboards.
    void drawOverlay(std::shared_ptr<Picture> texture, std::span<const ScreenVertex> corners,
                     std::optional<ScreenClip> clip = std::nullopt);
    // Collectors run at the start of every render, to queue that frame's billboards.
    using Collector = std::function<void(Renderer&, World&)>;
    int addCollector(Collector collector);
    void removeCollector(int id);

    // Counts of the last render.
    const RenderStats& stats() const { return m_stats; }

    struct Gpu;

private:
    struct Frame;
    struct Queue;
    Renderer();
    RenderStats m_stats;
    std::unique_ptr<Gpu> m_gpu;
    std::unique_ptr<Queue> m_queue;
};

} // namespace yb
