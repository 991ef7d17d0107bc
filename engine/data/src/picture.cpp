#include "engine/data/picture.h"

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
    if ((long long)w * h > kMaxPicturePixels)
        return fmt::format("picture of {} x {} pixels has more than {} pixels", w, h, kMaxPicturePixels);
    return {};
}

} // namespace

std::shared_ptr<Picture> decodePicture(std::string_view bytes, std::string& error) {
    PngReader png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = fmt::format("not a readable picture ({})", png.image.message);
        return nullptr;
    }
    if (std::string fault = sizeFault(png.image.width, png.image.height); !fault.empty()) {
        error = fault;
        return nullptr;
    }
    png.image.format = PNG_FORMAT_RGBA;
    auto pic = std::make_shared<Picture>();
    pic->width = int(png.image.width);
    pic->height = int(png.image.height);
    pic->rgba.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, pic->rgba.data(), 0, nullptr)) {
        error = fmt::format("not a readable picture ({})", png.image.message);
        return nullptr;
    }
    return pic;
}

} // namespace yb
