/*
 * Renders the world into an offscreen framebuffer and saves the pixels as a PNG.
 * captureScreenshot() chains the two steps: renderToPicture() draws at the input service's screen
 * size and reads the result back, then writePng() stores it. The Target object ties the
 * framebuffer binding to a scope, so drawing and reading must both happen while it lives.
 */
#include "engine/render/screenshot.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "gl.h"

#include <cstring>
#include <stb_image_write.h>

namespace yb::render {
namespace {

// An offscreen colour + depth target, bound while it lives.
class Target {
public:
    Target(int width, int height) {
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(2, m_buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_buffers[1]);
    }
    // Goes back to framebuffer 0, not to whichever one was bound before the constructor ran.
    ~Target() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, m_buffers);
        glDeleteFramebuffers(1, &m_fbo);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint m_fbo = 0;
    GLuint m_buffers[2] = {};
};

} // namespace

std::optional<Picture> renderToPicture(World& world, Renderer& renderer) {
    const Input& input = world.service<Input>();
    const int w = input.screenWidth(), h = input.screenHeight();
    Target target(w, h);
    // A zero width or height also ends here, since such an attachment is incomplete.
    if (!target.complete()) {
        logError("cannot make an offscreen target of " + std::to_string(w) + " x " + std::to_string(h));
        return std::nullopt;
    }
    renderer.render(world);
    Picture pic;
    pic.width = w;
    pic.height = h;
    pic.rgba.resize(std::size_t(w) * h * 4);
    std::vector<std::uint8_t> bottomUp(pic.rgba.size());
    // Packs rows without padding, whatever alignment was set earlier. The setting stays in force
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t row = std::size_t(w) * 4;
    // OpenGL returns the bottom row first, while the picture starts at the top. With h = 3, row 0
    // is copied from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&pic.rgba[y * row], &bottomUp[(h - 1 - y) * row], row);
    pic.revision = 1;
    return pic;
}

bool writePng(const std::string& path, const Picture& picture) {
    // The encoder reads width * height * 4 bytes through a bare pointer, so the buffer must match
    // the dimensions exactly.
    const bool sane = picture.width > 0 && picture.height > 0 &&
                      picture.rgba.size() == std::size_t(picture.width) * picture.height * 4;
    if (!sane || !stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
        logError("cannot write the picture " + path);
        return false;
    }
    return true;
}

bool captureScreenshot(World& world, Renderer& renderer, const std::string& path) {
    auto pic = renderToPicture(world, renderer);
    // Both steps log their own failure, so nothing more is reported here.
    if (!pic || !writePng(path, *pic)) return false;
    logLine("Screenshot written: " + path);
    return true;
}

} // namespace yb::render
