#pragma once
// One voice's read position in a streamed clip: the sound just ahead of it, decoded from the
// clip's Ogg file into a small buffer, so that a long piece costs a fraction of a second of
// samples while it plays and nothing while it does not.
#include "engine/audio/clip.h"
#include "ogg_reader.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace yb {

class ClipStream {
public:
    explicit ClipStream(const AudioClip& clip);

    // Interleaved frames of the clip from frame `pos` on: min(frames, what is left) of them, fewer
    // only after damage. Decodes what is missing, seeking when `pos` is not where the stream was.
    std::span<const float> at(std::size_t pos, std::size_t frames);
    // The damage found, once; empty when there is none or it was taken before.
    std::string takeError();

private:
    std::unique_ptr<OggReader> m_reader;
    int m_channels;
    std::vector<float> m_buffer; // frames from m_start on
    std::size_t m_start = 0;
    bool m_reported = false;
};

} // namespace yb
