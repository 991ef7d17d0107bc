// The build's rasterised art: every picture exists at its declared size, is not blank, and
// carries the colours it was drawn with.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

namespace {

struct Rgba {
    int r, g, b, a;
};

struct ArtCase {
    const char* path;
    int width, height;
    float minOpaque, maxOpaque; // share of pixels with alpha > 200
    Rgba expected;              // a colour the art must contain (within a tolerance)
};

class Art : public ::testing::TestWithParam<ArtCase> {};

TEST_P(Art, IsRasterisedAtItsSizeWithItsColours) {
    const ArtCase& c = GetParam();
    const std::string file = std::string(YB_GENERATED_DATA) + "/resources/" + c.path + ".png";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << file;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    int opaque = 0, matching = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 4;
        opaque += p[3] > 200;
        matching += p[3] > 200 && std::abs(p[0] - c.expected.r) < 24 && std::abs(p[1] - c.expected.g) < 24 &&
                    std::abs(p[2] - c.expected.b) < 24;
    }
    stbi_image_free(px);
    const float share = float(opaque) / float(w * h);
    EXPECT_GE(share, c.minOpaque) << c.path;
    EXPECT_LE(share, c.maxOpaque) << c.path;
    EXPECT_GT(matching, w * h / 200) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    FirstArt, Art,
    ::testing::Values(ArtCase{"calendar/background", 720, 1020, 1.0f, 1.0f, {0xff, 0xff, 0xff, 255}},   // snow
                      ArtCase{"calendar/door_frame", 256, 256, 0.25f, 0.6f, {0xe0, 0xad, 0x3a, 255}},  // gold
                      ArtCase{"logo/yulebox", 1024, 512, 0.1f, 0.5f, {0xfb, 0xfb, 0xfd, 255}}),        // lettering
    [](const auto& info) {
        std::string name = info.param.path;
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return name;
    });

} // namespace
