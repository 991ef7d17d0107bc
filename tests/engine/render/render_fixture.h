#pragma once
// A hidden window's GL context, a world on its screen size and a renderer wired to it by the
// render passes (particles and UI included), with helpers to read the drawn pixels back.
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/passes/passes.h"
#include "engine/platform/sdl2.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/renderers.h"
#include "engine/render/screenshot.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

namespace yb::test {

inline constexpr int kW = 640, kH = 360;

struct Rgb {
    int r, g, b;
};

inline std::shared_ptr<Picture> twoBandPicture(Color top, Color bottom) {
    auto p = std::make_shared<Picture>();
    p->width = 4;
    p->height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Color& c = y < 2 ? top : bottom;
            for (float ch : {c.r, c.g, c.b, c.a}) p->rgba.push_back(static_cast<std::uint8_t>(ch * 255));
        }
    p->revision = 1;
    return p;
}

// A pixel of a read-back picture, counted from the bottom left (its rows run from the top).
inline Rgb pixelAt(const Picture& p, int x, int yFromBottom) {
    const std::size_t i = (std::size_t(p.height - 1 - yFromBottom) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform.openWindow(hiddenWindow(kW, kH))) GTEST_SKIP() << "no display: cannot make a GL context";
        renderer = Renderer::create();
        ASSERT_NE(renderer, nullptr);
        world.service<Input>().setScreenSize(kW, kH);
        attachRenderPasses(world, *renderer);
    }
    void TearDown() override {
        if (renderer) detachRenderPasses(world, *renderer);
        renderer.reset();
    }

    Camera& camera(glm::vec3 pos = {0, 0, -10}) {
        SceneObject& o = world.createObject("Main Camera");
        o.transform().setPosition(pos);
        auto& c = o.addComponent<Camera>();
        c.main = true;
        return c;
    }
    MeshRenderer& mesh(const char* shape, glm::vec3 pos, Color color, float scale = 1) {
        SceneObject& o = world.createObject(shape);
        o.transform().setPosition(pos);
        o.transform().setLocalScale(glm::vec3(scale));
        auto& r = o.addComponent<MeshRenderer>();
        r.shape = shape;
        r.material->setColor(color);
        return r;
    }
    Picture draw() {
        auto pic = render::renderToPicture(world, *renderer);
        EXPECT_TRUE(pic);
        return pic ? *pic : Picture{};
    }
    // The pixel where a world point lands (the picture's rows run from the top).
    static Rgb at(const Picture& p, int x, int yFromBottom) { return pixelAt(p, x, yFromBottom); }
    Rgb at(const Picture& p, glm::vec3 world) {
        glm::vec3 s = Camera::mainCamera(this->world)->worldToScreenPoint(world);
        return at(p, int(s.x), int(s.y));
    }

    Sdl2Platform platform;
    World world;
    std::unique_ptr<Renderer> renderer;
};

// A picture the build rasterised from data/art, by resource path ("logo/yulebox").
inline std::shared_ptr<Picture> loadArt(const char* path) {
    auto pic = std::make_shared<Picture>();
    const std::string file = std::string(YB_GENERATED_DATA) + "/resources/" + path + ".png";
    int n = 0;
    unsigned char* px = stbi_load(file.c_str(), &pic->width, &pic->height, &n, 4);
    EXPECT_NE(px, nullptr) << file;
    if (px) pic->rgba.assign(px, px + pic->width * pic->height * 4);
    stbi_image_free(px);
    pic->revision = 1;
    return pic;
}

} // namespace yb::test
