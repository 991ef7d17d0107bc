#include "picture.h"

#include <climits>
#include <fmt/format.h>

// Static: other modules may compile their own copy of stb_image without clashing at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace yb {

std::shared_ptr<Picture> decodePicture(std::string_view bytes, std::string& error) {
    if (bytes.size() > std::size_t(INT_MAX)) {
        error = "file too large";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                                            &w, &h, &channels, 4);
    if (!pixels) {
        error = fmt::format("not a readable picture ({})", stbi_failure_reason());
        return nullptr;
    }
    auto pic = std::make_shared<Picture>();
    pic->width = w;
    pic->height = h;
    pic->rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return pic;
}

} // namespace yb
