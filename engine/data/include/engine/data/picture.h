#pragma once
// Decoding PNG files from the data folders into yb::Picture, through libpng (fuzzed upstream).
// This is the one entry point for picture bytes from outside the program.
#include "engine/core/resource.h"

#include <memory>
#include <string>
#include <string_view>

namespace yb {

// Sizes past these are refused before any pixel memory is asked for.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096LL; // 64 MB of RGBA

// The picture as 8-bit RGBA, rows from the top; nullptr, with `error` set to a reason, for bytes
// that are not a readable PNG or that claim a size past the caps.
std::shared_ptr<Picture> decodePicture(std::string_view bytes, std::string& error);
// The same, with only the header read now and the pixels when first asked for (Picture::pixels);
// a fault found then is logged under `label` and leaves the picture without pixels.
std::shared_ptr<Picture> decodePictureLater(std::string bytes, std::string label, std::string& error);

} // namespace yb
