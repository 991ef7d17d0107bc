/*
 * Converts between WAV bytes and interleaved float samples. Decoding walks the RIFF chunks, takes
 * the sample layout from the format chunk and converts the first data chunk after it; other chunks
 * are skipped. Encoding builds a fixed 44-byte header followed by 16-bit samples, and writeWav
 * stores those bytes in a file. Multi-byte numbers are assembled byte by byte in little-endian
 * order, whatever the machine's own order.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace yb {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t readU32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first, because shifting it as an int could run into the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Only extracts the fields; checkFormat decides whether they can be used.
bool parseFormat(std::span<const std::uint8_t> chunk, Format& f, std::string& error) {
    if (chunk.size() < 16) {
        error = "format chunk too short";
        return false;
    }
    f.tag = readU16(&chunk[0]);
    f.channels = readU16(&chunk[2]);
    // A rate too large for int turns negative here and is refused by checkFormat.
    f.rate = int(readU32(&chunk[4]));
    f.bits = readU16(&chunk[14]);
    if (f.tag == kFormatExtensible) {
        if (chunk.size() < 26) {
            error = "extensible format chunk too short";
            return false;
        }
        f.tag = readU16(&chunk[24]); // the sub-format GUID starts with the plain format tag
    }
    return true;
}

// One sample of `bits` bits at p, scaled to [-1, 1].
float sampleAt(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        std::uint32_t u = readU32(p);
        std::memcpy(&v, &u, 4);
        // Damaged or over-range floats: beyond [-1, 1] a clip's resampling and the mix overflow.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    switch (f.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
    case 8: return (p[0] - 128) / 128.0f;
    case 16: return std::int16_t(readU16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Extends the sign of a 24-bit value: 0xFFFFFF is 16777215, less 16777216 gives -1.
        if (v & 0x800000) v -= 0x1000000;
        return v / 8388608.0f;
    }
    // Divides as double, since float cannot hold every 32-bit integer; rounding happens once, at
    // the end.
    default: return float(std::int32_t(readU32(p)) / 2147483648.0);
    }
}

// Besides refusing what sampleAt cannot convert, this guarantees decodeWav at least one byte per
// sample and one or two channels, so its divisions never meet a zero.
bool checkFormat(const Format& f, std::string& error) {
    bool intOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floatOk = f.tag == kFormatFloat && f.bits == 32;
    if (!intOk && !floatOk) {
        error = "unsupported sample format (tag " + std::to_string(f.tag) + ", " +
                std::to_string(f.bits) + " bits)";
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = "unsupported channel count " + std::to_string(f.channels) + " (mono or stereo only)";
        return false;
    }
    if (f.rate <= 0 || f.rate > 384000) {
        error = "unsupported sample rate " + std::to_string(f.rate);
        return false;
    }
    return true;
}

void putU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void putU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

} // namespace

// `out` is written only once a usable data chunk is reached, so a failed call leaves it as it was.
bool decodeWav(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + at;
        std::size_t size = readU32(head + 4);
        at += 8;
        // `at` never exceeds the file size here, so the subtraction cannot wrap, while at + size
        // might on a huge claimed size where size_t is 32 bits.
        if (size > bytes.size() - at) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(head), 4) + "' runs past the end";
            return false;
        }
        auto chunk = bytes.subspan(at, size);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (!parseFormat(chunk, format, error) || !checkFormat(format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return false;
            }
            std::size_t step = std::size_t(format.bits / 8);
            // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4
            // are kept. An empty data chunk succeeds with no samples.
            std::size_t count = size / step / format.channels * format.channels;
            out.channels = format.channels;
            out.rate = format.rate;
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) out.samples[i] = sampleAt(&chunk[i * step], format);
            return true;
        }
        // A chunk of 5 bytes moves on by 6. If the padding byte is missing at the end of the file,
        // the loop simply ends.
        at += size + (size & 1); // chunks are padded to an even size
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::vector<std::uint8_t> encodeWav(const PcmData& pcm) {
    auto dataBytes = std::uint32_t(pcm.samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    putU32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    putU32(b, 16);
    putU16(b, kFormatPcm);
    putU16(b, std::uint16_t(pcm.channels));
    putU32(b, std::uint32_t(pcm.rate));
    // Bytes per second, then bytes per frame: at 2 bytes a sample, 48000 Hz stereo gives 192000
    // and 4.
    putU32(b, std::uint32_t(pcm.rate * pcm.channels * 2));
    putU16(b, std::uint16_t(pcm.channels * 2));
    putU16(b, 16);
    putTag(b, "data");
    putU32(b, dataBytes);
    for (float s : pcm.samples) {
        // Scaling by 32767 keeps +1 within 16 bits; -1 becomes -32767 and 0.5 becomes 16384. The
        // decoder divides by 32768, so full scale reads back slightly below 1.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putU16(b, std::uint16_t(std::int16_t(v)));
    }
    return b;
}

bool writeWav(const std::string& path, const PcmData& pcm, std::string& error) {
    auto bytes = encodeWav(pcm);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A path that could not be opened is caught here too, as the write on a failed stream does
    // nothing.
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace yb
