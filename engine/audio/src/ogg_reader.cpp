/*
 * Lets libvorbisfile read from a byte span through callbacks that act like a file. The constructor
 * opens the stream and accepts only a single mono or stereo stream within a range of rates; read()
 * and seek() then move through it in frames. An error is permanent: once m_error is set, both
 * refuse further work.
 */
#include "ogg_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>

namespace yb {

OggReader::OggReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {
    // There is no close callback because the bytes belong to the caller, who must keep them alive
    // as long as the reader.
    ov_callbacks io{&OggReader::readBytes, &OggReader::seekBytes, nullptr, &OggReader::tellBytes};
    if (int rc = ov_open_callbacks(this, &m_file, nullptr, 0, io); rc != 0) {
        m_error = rc == OV_ENOTVORBIS ? "not Ogg Vorbis data" : "broken Ogg Vorbis data";
        return;
    }
    // From here on the destructor has to call ov_clear, even if a check below rejects the stream.
    m_open = true;
    const vorbis_info* info = ov_info(&m_file, -1);
    ogg_int64_t total = ov_pcm_total(&m_file, -1);
    // ov_pcm_total reports failure as a negative number, so this catches errors as well as empty
    // files.
    if (!info || total <= 0) m_error = "broken Ogg Vorbis data (no sound)";
    else if (ov_streams(&m_file) != 1) m_error = "chained Ogg Vorbis streams are not supported";
    else if (info->channels != 1 && info->channels != 2)
        m_error = fmt::format("{} channels (mono or stereo only)", info->channels);
    else if (info->rate < 8000 || info->rate > 192000) m_error = fmt::format("unsupported rate {} Hz", info->rate);
    // A rejected stream keeps its channels, rate and frame count at 0.
    if (failed()) return;
    m_channels = info->channels;
    m_rate = int(info->rate);
    m_frames = std::uint64_t(total);
}

OggReader::~OggReader() {
    if (m_open) ov_clear(&m_file);
}

std::size_t OggReader::read(float* out, std::size_t frames) {
    std::size_t done = 0;
    while (!failed() && done < frames) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&m_file, &pcm, int(std::min<std::size_t>(frames - done, 4096)), &section);
        if (n == 0) {
            // An end at the stated length is normal and leaves no error; only an earlier one is
            // damage.
            if (m_pos < m_frames) m_error = "broken Ogg Vorbis data (ends early)";
            break;
        }
        if (n < 0) { // a hole (a lost or damaged page) counts as damage too
            m_error = "broken Ogg Vorbis data";
            break;
        }
        // The library returns one array per channel, valid until its next call, so the samples are
        // interleaved into `out` right away.
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < m_channels; ++c) out[(done + std::size_t(i)) * m_channels + c] = pcm[c][i];
        done += std::size_t(n);
        m_pos += std::uint64_t(n);
    }
    // Frames decoded before an error still count, so a caller can get sound and a failed reader
    // from the same call.
    return done;
}

bool OggReader::seek(std::uint64_t frame) {
    if (failed()) return false;
    m_pos = std::min(frame, m_frames);
    if (ov_pcm_seek(&m_file, ogg_int64_t(m_pos)) != 0) m_error = "broken Ogg Vorbis data (seek)";
    return !failed();
}

std::size_t OggReader::readBytes(void* out, std::size_t size, std::size_t count, void* self) {
    auto& r = *static_cast<OggReader*>(self);
    if (size == 0) return 0;
    // Like fread, this gives whole items only and returns their number, 0 at the end.
    std::size_t n = std::min(count, (r.m_bytes.size() - r.m_at) / size);
    std::memcpy(out, r.m_bytes.data() + r.m_at, n * size);
    r.m_at += n * size;
    return n;
}

int OggReader::seekBytes(void* self, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<OggReader*>(self);
    ogg_int64_t base = whence == SEEK_CUR ? ogg_int64_t(r.m_at) : whence == SEEK_END ? ogg_int64_t(r.m_bytes.size()) : 0;
    ogg_int64_t to = base + offset;
    // The end itself is a valid position, since the library seeks there to learn the size. A
    // refused seek leaves the position unchanged.
    if (to < 0 || to > ogg_int64_t(r.m_bytes.size())) return -1;
    r.m_at = std::size_t(to);
    return 0;
}

long OggReader::tellBytes(void* self) { return long(static_cast<OggReader*>(self)->m_at); }

} // namespace yb
