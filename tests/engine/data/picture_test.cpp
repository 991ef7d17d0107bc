// Pictures from the data folders: good PNGs decode, and every damaged or oversized one is a
// reason and no picture, refused before its pixels are allocated.
#include "engine/data/picture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace yb::test {
namespace {

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return be32(std::uint32_t(data.size())) + body + be32(crc);
}

std::string deflated(const std::string& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    out.resize(size);
    return out;
}

// An 8-bit RGBA PNG whose header claims w x h and whose image data is `idat`, as stored.
std::string png(std::uint32_t w, std::uint32_t h, const std::string& idat) {
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

TEST(Picture, DecodesRgbaRows) {
    // One row of two pixels: filter byte 0, then red and half-transparent white.
    const std::string row("\x00\xff\x00\x00\xff\xff\xff\xff\x80", 9);
    std::string error;
    auto pic = decodePicture(png(2, 1, deflated(row)), error);
    ASSERT_TRUE(pic) << error;
    EXPECT_EQ(pic->width, 2);
    EXPECT_EQ(pic->height, 1);
    EXPECT_EQ(pic->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255, 255, 128}));
}

TEST(Picture, DamagedOrOversizedFilesAreAReasonAndNoPicture) {
    // A claimed size of 18,000 x 20,000 would take 1.4 GB; the image data here is 10 KB of zeros.
    const std::string tenKb = deflated(std::string(10'000'000, '\0')).substr(0, 10'000);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a PNG", "GIF89a and so on", "not a readable picture"},
        {"cut inside the header", png(1, 1, "").substr(0, 20), "not a readable picture"},
        {"empty image data", png(1, 1, ""), "not a readable picture"},
        {"image data too short", png(4, 4, deflated(std::string(5, '\0'))), "not a readable picture"},
        {"bad checksum", [] { auto b = png(1, 1, deflated(std::string(5, '\0'))); b[30] ^= 1; return b; }(),
         "not a readable picture"},
        {"1.4 GB claimed", png(18000, 20000, tenKb), "picture of 18000 x 20000 pixels is wider or taller than 8192"},
        {"past the pixel cap", png(8000, 8000, tenKb), "picture of 8000 x 8000 pixels has more than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodePicture(c.bytes, error)) << c.what;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    }
}

} // namespace
} // namespace yb::test
