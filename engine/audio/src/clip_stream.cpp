/*
 * Keeps a sliding window of decoded frames over a streamed clip. Each at() call drops what lies
 * before the requested position, then decodes until enough frames are buffered, the file ends or
 * the reader fails.
 */
#include "clip_stream.h"

#include <algorithm>

namespace yb {
namespace {
constexpr std::size_t kChunkFrames = 4096; // decoded at a time
}

ClipStream::ClipStream(const AudioClip& clip) : m_reader(clip.openStream()), m_channels(clip.channels()) {}

std::span<const float> ClipStream::at(std::size_t pos, std::size_t frames) {
    const auto ch = std::size_t(m_channels);
    std::size_t have = m_buffer.size() / ch;
    // A position exactly at the window's end still counts as continuous: everything is erased and
    // the reader goes on without a seek.
    if (pos < m_start || pos > m_start + have) {
        m_reader->seek(pos);
        m_buffer.clear();
        m_start = pos;
    } else {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t((pos - m_start) * ch));
        m_start = pos;
    }
    have = m_buffer.size() / ch;
    while (have < frames && !m_reader->failed()) {
        // Asking for 100 missing frames decodes up to 4096, so the next small requests come from
        // the buffer.
        std::size_t want = std::max(frames - have, kChunkFrames);
        m_buffer.resize((have + want) * ch);
        std::size_t got = m_reader->read(m_buffer.data() + have * ch, want);
        have += got;
        m_buffer.resize(have * ch);
        if (got == 0) break;
    }
    return {m_buffer.data(), std::min(have, frames) * ch};
}

std::string ClipStream::takeError() {
    if (m_reported || !m_reader->failed()) return {};
    m_reported = true;
    return m_reader->error();
}

} // namespace yb
