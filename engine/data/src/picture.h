#pragma once
// Decoding pictures (PNG and whatever else stb_image reads) into yb::Picture.
#include "engine/core/resource.h"

#include <memory>
#include <string>
#include <string_view>

namespace yb {

// nullptr, with `error` set, for bytes that are not a picture.
std::shared_ptr<Picture> decodePicture(std::string_view bytes, std::string& error);

} // namespace yb
