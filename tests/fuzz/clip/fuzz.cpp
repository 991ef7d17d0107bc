// Sound clips (WAV or Ogg Vorbis) as the clip loader decodes them. A clip that comes back has one
// or two channels and whole frames of samples in range.
#include "fuzz/fuzz_support.h"

#include "engine/audio/clip.h"

#include <cmath>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    const auto clip = decodeClip(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!clip) return 0;
    fuzz::require(clip->channels() == 1 || clip->channels() == 2, "one or two channels");
    fuzz::require(clip->samples().size() % std::size_t(clip->channels()) == 0, "whole frames");
    for (float s : clip->samples())
        fuzz::require(std::isfinite(s), "samples are numbers");
    return 0;
}
