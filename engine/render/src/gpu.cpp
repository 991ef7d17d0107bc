/*
 * Holds the shader sources and turns meshes and pictures into OpenGL objects. Program::build
 * compiles and links the one program and looks up its uniforms. TextureCache and MeshCache upload
 * on first use, upload again when the source's revision differs, and let sweep drop what nothing
 * else holds. Attribute locations 0-9 tie the vertex shader to setVertexLayout and
 * setInstanceLayout, so they must change together. The GL calls, those in destructors included,
 * need the renderer's context current.
 */
#include "gpu.h"

#include "engine/core/log.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace yb {
namespace {

// One source for desktop GL 3.3 core and GLES 3.0: only the version line differs.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec4 uTextureRect;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    vNormal = mat3(model) * aNormal;
    vUv = uTextureRect.xy + aUv * uTextureRect.zw;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
}
)";

// Soft light: the diffuse term wraps round the dark side by `uSoftness`.
constexpr const char* kFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uSoftness;
out vec4 outColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        float diffuse = max((dot(normalize(vNormal), uTowardsLight) + uSoftness) / (1.0 + uSoftness), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    outColor = vec4(rgb + vEmission, base.a);
}
)";

std::string versionLine() {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A GLES context names itself "OpenGL ES" in its version string; anything else, null included,
    // gets the desktop line.
    return v && std::strstr(v, "OpenGL ES") ? "#version 300 es\n" : "#version 330 core\n";
}

GLuint compile(GLenum kind, const char* body) {
    // GLSL wants #version ahead of everything but blanks and comments, so it goes in front of the
    // shared body.
    const std::string source = versionLine() + body;
    const char* text = source.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        logError(std::string("shader does not compile: ") + log);
        glDeleteShader(s);
        // GL never names a shader 0, so 0 can stand for failure.
        return 0;
    }
    return s;
}

} // namespace

bool Program::build() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        // One stage may have compiled while the other failed; the good one still has to be
        // deleted.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here and go when the program does, so this is
    // right whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        logError(std::string("shader program does not link: ") + log);
        // id keeps the unlinked program, which the destructor deletes.
        return false;
    }
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    textureRect = glGetUniformLocation(id, "uTextureRect");
    lit = glGetUniformLocation(id, "uLit");
    towardsLight = glGetUniformLocation(id, "uTowardsLight");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambient = glGetUniformLocation(id, "uAmbient");
    softness = glGetUniformLocation(id, "uSoftness");
    texture = glGetUniformLocation(id, "uTexture");
    return true;
}

Program::~Program() {
    if (id) glDeleteProgram(id);
}

GLuint TextureCache::get(const std::shared_ptr<Picture>& picture) {
    // The byte count must match the size at four bytes a pixel (200 x 100 needs 80000), or
    // glTexImage2D could read past the end of the data.
    const bool usable = picture && picture->width > 0 && picture->height > 0 &&
                        picture->pixels().size() == std::size_t(picture->width) * picture->height * 4;
    if (!usable) {
        // A single white pixel, made on first need. Multiplying by white changes nothing, so
        // untextured things go through the same shader.
        if (!m_white) {
            const unsigned char white[4] = {255, 255, 255, 255};
            glGenTextures(1, &m_white);
            glBindTexture(GL_TEXTURE_2D, m_white);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return m_white;
    }
    Entry& e = m_entries[picture.get()];
    // The texture test matters for a new entry: its revision of 0 could equal the picture's
    // although nothing is uploaded.
    if (e.texture && e.revision == picture->revision) return e.texture;
    // Holding the picture keeps its address from being reused, so the raw pointer key cannot come
    // to mean another picture.
    e.keep = picture;
    e.revision = picture->revision;
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->pixels().data());
    // glTexImage2D replaced level 0 only; the smaller levels have to be made again after each
    // upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return e.texture;
}

void TextureCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // A count of 1 means the cache is the last owner, so the picture can no longer be asked
        // for by anyone else.
        if (it->second.keep.use_count() > 1) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = m_entries.erase(it);
    }
}

TextureCache::~TextureCache() {
    for (auto& [_, e] : m_entries) glDeleteTextures(1, &e.texture);
    if (m_white) glDeleteTextures(1, &m_white);
}

void setVertexLayout() {
    // Needs the target VAO and the vertex buffer bound: each pointer call records the buffer bound
    // at that moment in the VAO.
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

void setInstanceLayout(GLuint buffer, std::size_t first) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    // The start is put into the pointers because GL 3.3 and GLES 3.0 have no base-instance draw.
    // An Instance is six vec4, 96 bytes: with first = 10, location 4 starts at byte 960 and
    // location 8, the colour, at 1024.
    const std::size_t base = first * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
        // Divisor 1 moves on once per instance rather than once per vertex.
        glVertexAttribDivisor(4 + i, 1);
    }
}

namespace {
void release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}
} // namespace

GpuMesh& MeshCache::get(const std::shared_ptr<Mesh>& mesh, GLuint instances) {
    Entry& e = m_entries[mesh.get()];
    // The reference returned points into the map and stays good until sweep erases the entry.
    if (e.gpu.vao && e.gpu.revision == mesh->revision) return e.gpu;
    e.keep = mesh;
    GpuMesh& g = e.gpu;
    g.revision = mesh->revision;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(), GL_STATIC_DRAW);
    setVertexLayout();
    // The index buffer binding is part of the VAO, so it is made while g.vao is bound and left in
    // place until the VAO is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    // Only a starting layout; drawing a batch points these locations at its own first instance.
    setInstanceLayout(instances, 0);
    glBindVertexArray(0);
    return g;
}

void MeshCache::sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // As with textures, the entry's own reference is the one that is left when the mesh is out
        // of use.
        if (it->second.keep.use_count() > 1) {
            ++it;
            continue;
        }
        release(it->second.gpu);
        it = m_entries.erase(it);
    }
}

MeshCache::~MeshCache() {
    for (auto& [_, e] : m_entries) release(e.gpu);
}

Renderer::Gpu::~Gpu() {
    // GL ignores the name 0, so this also works when the shaders failed and none of these were
    // generated. The program and caches free theirs after this body.
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteBuffers(1, &quadIbo);
    glDeleteSamplers(1, &repeatSampler);
}

} // namespace yb
