#pragma once
// Ogg Vorbis bytes held in memory, read through libvorbisfile (fuzzed upstream): the whole
// file for a clip, or a piece at a time for a stream.
#include <cstdint>
#include <span>
#include <string>
#include <vorbis/vorbisfile.h>

namespace yb {

class OggReader {
public:
    // Reads the headers. On bytes it cannot read, failed() is true and error() says why.
    explicit OggReader(std::span<const std::uint8_t> bytes);
    ~OggReader();
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    int channels() const { return m_channels; }
    int rate() const { return m_rate; }
    // Frames in the whole file at its own rate, from the last page's position.
    std::uint64_t frames() const { return m_frames; }

    // Up to `frames` interleaved frames into `out`: how many came, 0 at the end. Damage past the
    // headers (a lost page, or an end before the stated length) sets error() and ends the file
    // there.
    std::size_t read(float* out, std::size_t frames);
    // To frame `frame` of the file; false (and error()) when the file cannot seek there.
    bool seek(std::uint64_t frame);

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0; // read position in m_bytes
    OggVorbis_File m_file{};
    bool m_open = false;
    int m_channels = 0;
    int m_rate = 0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_pos = 0; // the next frame read() gives
    std::string m_error;

    static std::size_t readBytes(void* out, std::size_t size, std::size_t count, void* self);
    static int seekBytes(void* self, ogg_int64_t offset, int whence);
    static long tellBytes(void* self);
};

} // namespace yb
