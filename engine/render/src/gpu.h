#pragma once
// GPU-side state of the renderer: the shader program and uploads of meshes and pictures. Uploads
// are cached by the object they came from and dropped once nothing else holds that object.
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "gl.h"

#include <glm/mat4x4.hpp>
#include <map>
#include <memory>
#include <vector>

namespace yb {

// Per-instance data of the mesh shader (attribute locations 4-9).
struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t revision = 0;
};

class Program {
public:
    bool build();
    ~Program();
    GLuint id = 0;
    GLint viewProjection = -1, textureRect = -1, lit = -1, towardsLight = -1, lightColor = -1, ambient = -1,
          softness = -1, texture = -1;
};

class TextureCache {
public:
    ~TextureCache();
    // The texture of a picture (uploaded again when its revision moved); white for nullptr.
    GLuint get(const std::shared_ptr<Picture>& picture);
    void sweep();

private:
    struct Entry {
        std::shared_ptr<Picture> keep;
        GLuint texture = 0;
        std::uint32_t revision = 0;
    };
    std::map<const Picture*, Entry> m_entries;
    GLuint m_white = 0;
};

class MeshCache {
public:
    ~MeshCache();
    // The uploaded mesh; its VAO reads instances from `instances` (bind offsets per draw).
    GpuMesh& get(const std::shared_ptr<Mesh>& mesh, GLuint instances);
    void sweep();

private:
    struct Entry {
        std::shared_ptr<Mesh> keep;
        GpuMesh gpu;
    };
    std::map<const Mesh*, Entry> m_entries;
};

// Sets the mesh VAO's vertex layout (locations 0-3) for the bound vertex buffer.
void setVertexLayout();
// Points locations 4-9 of the bound VAO at instances starting at `first` in `buffer`.
void setInstanceLayout(GLuint buffer, std::size_t first);

struct Renderer::Gpu {
    Program program;
    TextureCache textures;
    MeshCache meshes;
    GLuint instanceBuffer = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    // Overrides the textures' clamping for the screen overlay, whose uv may run past 1.
    GLuint repeatSampler = 0;
    ~Gpu();
};

} // namespace yb
