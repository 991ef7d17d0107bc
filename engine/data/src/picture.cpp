/*
 * Turns PNG bytes in memory into RGBA pictures through libpng's simplified reader. Both entry
 * points first read the header and check the size, so an unreadable or oversized picture is turned
 * down before pixel memory is allocated. One then decodes at once; the other hands the picture a
 * callback that owns the bytes and decodes them when called.
 */
#include "engine/data/picture.h"

#include "engine/core/log.h"

#include <fmt/format.h>
#include <png.h>

namespace yb {
namespace {

// libpng's simplified reader reports every fault in `message` and frees its own state on failure.
struct PngReader {
    png_image image{};
    PngReader() { image.version = PNG_IMAGE_VERSION; }
    ~PngReader() { png_image_free(&image); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

std::string sizeFault(png_uint_32 w, png_uint_32 h) {
    if (w == 0 || h == 0) return fmt::format("picture of {} x {} pixels is empty", w, h);
    if (w > png_uint_32(kMaxPictureSide) || h > png_uint_32(kMaxPictureSide))
        return fmt::format("picture of {} x {} pixels is wider or taller than {}", w, h, kMaxPictureSide);
    // Widened to 64 bits before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    if ((long long)w * h > kMaxPicturePixels)
        return fmt::format("picture of {} x {} pixels has more than {} pixels", w, h, kMaxPicturePixels);
    return {};
}

// libpng reads on from `bytes` in readPixels, so they must stay in place until then.
bool readHeader(PngReader& png, std::string_view bytes, std::string& error) {
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = fmt::format("not a readable picture ({})", png.image.message);
        return false;
    }
    error = sizeFault(png.image.width, png.image.height);
    return error.empty();
}

bool readPixels(PngReader& png, std::vector<std::uint8_t>& rgba, std::string& error) {
    png.image.format = PNG_FORMAT_RGBA;
    // The size macro reads the format, so the format is set first; 2 x 3 pixels at four bytes each
    // take 24 bytes.
    rgba.resize(PNG_IMAGE_SIZE(png.image));
    if (png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr)) return true;
    error = fmt::format("not a readable picture ({})", png.image.message);
    rgba.clear();
    return false;
}

std::shared_ptr<Picture> sized(const PngReader& png) {
    auto pic = std::make_shared<Picture>();
    pic->width = int(png.image.width);
    pic->height = int(png.image.height);
    return pic;
}

} // namespace

std::shared_ptr<Picture> decodePicture(std::string_view bytes, std::string& error) {
    PngReader png;
    if (!readHeader(png, bytes, error)) return nullptr;
    auto pic = sized(png);
    if (!readPixels(png, pic->rgba, error)) return nullptr;
    return pic;
}

std::shared_ptr<Picture> decodePictureLater(std::string bytes, std::string label, std::string& error) {
    PngReader png;
    if (!readHeader(png, bytes, error)) return nullptr;
    auto pic = sized(png);
    // The first reader ends with this function, so the callback parses the header again from the
    // bytes it owns. A fault in the pixel data shows up only here, after the caller has its
    // picture, so it goes to the log.
    pic->decodeLater([bytes = std::move(bytes), label = std::move(label)](std::vector<std::uint8_t>& rgba) {
        PngReader png;
        std::string error;
        if (readHeader(png, bytes, error) && readPixels(png, rgba, error)) return;
        logError(fmt::format("{}: {}", label, error));
    });
    return pic;
}

} // namespace yb
