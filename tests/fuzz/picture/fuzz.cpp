// Pictures as the game finds them in a data folder: the bytes become "resources/fuzz.png" and
// are loaded through the resource cache. A picture that comes back has a size, and all its
// pixels once they are asked for.
#include "fuzz/fuzz_support.h"

#include "engine/data/resources.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    static World world;
    auto& resources = world.service<Resources>();
    resources.setRoots({fuzz::scratchFolder()});
    fuzz::writeScratch("resources/fuzz.png", fuzz::textOf(data, size));
    {
        std::string error;
        const auto picture = std::static_pointer_cast<Picture>(resources.tryLoad(typeid(Picture), "fuzz", error));
        fuzz::require(picture || !error.empty(), "a failure says why");
        if (picture) {
            fuzz::require(picture->width > 0 && picture->height > 0, "a picture has a size");
            // Decoded when first wanted: every pixel, or none for a damaged body (reported then).
            const std::size_t pixels = picture->pixels().size();
            fuzz::require(pixels == 0 || pixels == std::size_t(picture->width) * std::size_t(picture->height) * 4,
                          "every pixel or none");
        }
    }
    // Nothing holds the picture now: the next input is read afresh.
    resources.unloadUnused();
    return 0;
}
