#pragma once
// Reading and writing RIFF WAVE files. Kept free of the engine so that build-time tools can
// write sounds with the same code the game reads them with.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace yb {

// Decoded PCM: samples interleaved by channel, each in [-1, 1].
struct PcmData {
    int channels = 0;   // 1 or 2
    int rate = 0;       // frames per second
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Decodes integer PCM (8, 16, 24 or 32 bit) and 32-bit float WAV data, plain or in the
// extensible header. Returns false and fills `error` with the reason on anything else.
bool decodeWav(std::span<const std::uint8_t> bytes, PcmData& out, std::string& error);

// Writes 16-bit PCM; samples outside [-1, 1] are clamped. False and `error` on I/O failure.
bool writeWav(const std::string& path, const PcmData& pcm, std::string& error);

// The bytes writeWav would write.
std::vector<std::uint8_t> encodeWav(const PcmData& pcm);

} // namespace yb
