/*
 * Checks how WAV and Ogg bytes turn into clips, and what is logged when they cannot. Inputs are
 * built in the test: wavBytes lays out a file by hand, oggSine encodes a tone, and the damage
 * cases alter those bytes. Decoding has two stages for Ogg: decodeClip reads the headers, and
 * damage in the audio pages shows up later, when samples() is called. Failure cases hold an
 * ErrorCapture, which owns the log sink for its scope, so the line counts belong to a single case.
 */
#include "audio_support.h"
#include "ogg_fixture.h"
#include "../../support/mutator.h"
#include "engine/audio/clip.h"
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace yb::test {
namespace {

// The process id keeps test runs going on at the same time from writing to each other's file.
// Within one process the name alone tells files apart.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("yb_audio_" + std::to_string(::getpid()) + "_" + name);
}

TEST(Wav, AWrittenFileReadsBackAsAClip) {
    PcmData pcm{2, kMixRate, {0.0f, 1.0f, -1.0f, 0.5f, 0.25f, -0.75f}};
    auto path = tempFile("roundtrip.wav");
    std::string error;
    ASSERT_TRUE(writeWav(path.string(), pcm, error)) << error;
    auto clip = loadClip(path.string());
    // Removed before the assertions, since a failed ASSERT leaves the test at once and the file
    // would stay behind. The samples are compared after this, so the clip must not need the file
    // any more.
    std::filesystem::remove(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->path(), path.string());
    EXPECT_EQ(clip->channels(), 2);
    // Six interleaved samples over two channels make three frames.
    ASSERT_EQ(clip->frames(), 3u);
    // The round trip may be off by one 16-bit step: 0.25 * 32767 is 8191.75, which has no exact
    // integer sample.
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        EXPECT_NEAR(clip->samples()[i], pcm.samples[i], 1.0 / 32767) << i;
}

// A header and data chunk by hand, for the sample formats the writer does not make.
std::vector<std::uint8_t> wavBytes(std::uint16_t tag, int bits, int channels, std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> b;
    // WAV numbers are stored low byte first, so u32(16) appends 16, 0, 0, 0.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> 8 * i)); };
    auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(std::uint8_t(v >> 8 * i)); };
    auto tagOf = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tagOf("RIFF");
    u32(std::uint32_t(36 + data.size()));
    tagOf("WAVE");
    tagOf("LIST"); // an unrelated chunk of odd size, padded, to be skipped
    // The size field says 3 although four bytes follow: RIFF pads chunks to an even length and
    // leaves the pad byte out of the size. A reader that stepped by 3 would look for the next
    // chunk one byte early.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    tagOf("fmt ");
    u32(16);
    u16(tag);
    u16(channels);
    u32(kMixRate);
    // Bytes per second, then bytes per frame. Mono 24-bit at 48000 Hz gives 144000 and 3.
    u32(kMixRate * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    tagOf("data");
    u32(std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(Wav, DecodesEverySampleFormat) {
    // Copies the float's bytes in host order, which matches the file's order on a little-endian
    // machine.
    auto f32 = [](float v) {
        std::vector<std::uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    // Each case is one sample with an exact result. 8-bit WAV is unsigned around 128, so 192 gives
    // (192 - 128) / 128 = 0.5. The wider integers are signed: 0xC000 is -16384, and -16384 / 32768
    // = -0.5. Floats are clamped to 1, and a NaN becomes silence so that it cannot spread through
    // the mix.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        float expected;
    } cases[] = {
        {"8-bit", wavBytes(1, 8, 1, {192}), 0.5f},
        {"16-bit", wavBytes(1, 16, 1, {0x00, 0xC0}), -0.5f},
        {"24-bit", wavBytes(1, 24, 1, {0x00, 0x00, 0x40}), 0.5f},
        {"32-bit", wavBytes(1, 32, 1, {0x00, 0x00, 0x00, 0xC0}), -0.5f},
        {"float", wavBytes(3, 32, 1, f32(0.5f)), 0.5f},
        {"float over range", wavBytes(3, 32, 1, f32(3e38f)), 1.0f},
        {"float not a number", wavBytes(3, 32, 1, f32(std::nanf(""))), 0.0f},
    };
    for (auto& c : cases) {
        PcmData pcm;
        std::string error;
        ASSERT_TRUE(decodeWav(c.bytes, pcm, error)) << c.name << ": " << error;
        ASSERT_EQ(pcm.samples.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(pcm.samples[0], c.expected) << c.name;
    }
}

TEST(Wav, BrokenFilesGiveAnErrorLineAndNoClip) {
    auto good = wavBytes(1, 16, 1, {0, 0, 0, 0});
    auto truncated = good;
    // Cuts three of the four data bytes while the chunk header still promises four.
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE file"},
        {"truncated", truncated, "chunk 'data' runs past the end"},
        {"three channels", wavBytes(1, 16, 3, {0, 0, 0, 0, 0, 0}), "unsupported channel count 3"},
        {"12-bit", wavBytes(1, 12, 1, {0, 0}), "unsupported sample format"},
    };
    for (auto& c : cases) {
        ErrorCapture log;
        EXPECT_EQ(decodeClip(c.bytes, c.name), nullptr) << c.name;
        // An ASSERT, because errors[0] is read next and must exist.
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        EXPECT_NE(log.errors[0].find(c.name), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.message), std::string::npos) << log.errors[0];
    }
}

TEST(Ogg, DecodesToTheMixerRate) {
    // 12000 frames at 24000 Hz last 0.5 s, whatever rate the clip ends up with.
    auto clip = decodeClip(oggSine(2, 24000, 12000), "tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5f, 2.0f / kMixRate);
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
    // The tone's amplitude is 0.5; the wide tolerance allows for lossy coding at the lowest
    // quality the fixture uses.
    EXPECT_NEAR(peak, 0.5f, 0.1f);
}

// Each damage gives one error line naming the file: at once when the headers are hurt (and no
// clip), or when the sound is first decoded (and silence from the damage on). Nothing leaks (the
// ASan run checks for leaks).
TEST(Ogg, DamagedFilesGiveAnErrorLine) {
    const auto good = oggSine(1, kMixRate, 3 * kMixRate); // several audio pages
    // Flips one bit in a fresh copy. Ogg pages carry a checksum, so a single bit is enough to
    // spoil the page. The first page has 28 bytes before its packet, which puts byte 40 inside the
    // identification header.
    auto flipped = [&](std::size_t at) { auto b = good; b[at] ^= 0x40; return b; };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool headersRead;
        const char* message;
    } cases[] = {
        {"capture pattern only", {'O', 'g', 'g', 'S', 1, 2, 3}, false, "Ogg Vorbis data"},
        {"headers cut short", {good.begin(), good.begin() + 1700}, false, "Ogg Vorbis data"},
        {"identification header damaged", flipped(40), false, "Ogg Vorbis data"},
        {"three channels", oggSine(3, kMixRate, 480), false, "3 channels (mono or stereo only)"},
        {"audio page damaged", flipped(good.size() * 3 / 4), true, "broken Ogg Vorbis data"},
    };
    for (auto& c : cases) {
        ErrorCapture log;
        auto clip = decodeClip(c.bytes, c.name);
        EXPECT_EQ(clip != nullptr, c.headersRead) << c.name;
        if (clip) {
            // Must come before samples() is called below: that call decodes the sound and is what
            // logs the damaged page.
            EXPECT_TRUE(log.errors.empty()) << c.name;
            EXPECT_EQ(clip->samples().size(), clip->frames()) << c.name;
        }
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        EXPECT_NE(log.errors[0].find(c.name), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.message), std::string::npos) << log.errors[0];
    }
}

// Garbled files (bytes flipped, cut, spliced) never crash the decoder: no clip and an error
// line, or a clip whose sound has its stated length (and at most one error line).
TEST(Ogg, MutatedFilesNeverCrash) {
    const auto good = oggSine(1, 22050, 2205);
    // The explicit length of 12 keeps the zero byte and the 0xff after it; without it the string
    // would end after "OggSvorbis".
    Mutator mutator(20261224, std::string("OggSvorbis\0\xff", 12));
    for (int round = 0; round < 300; ++round) {
        // Every round starts from the good file, so damage does not pile up from one round to the
        // next.
        std::string bytes = mutator.mutate({good.begin(), good.end()});
        ErrorCapture log;
        auto clip = decodeClip({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "mutated");
        if (clip) {
            EXPECT_EQ(clip->samples().size(), clip->frames() * clip->channels()) << round;
        } else {
            EXPECT_EQ(log.errors.size(), 1u) << round;
        }
        // Checked after samples() above, so an error logged while decoding the sound is counted
        // too.
        EXPECT_LE(log.errors.size(), 1u) << round;
    }
}

TEST(Clip, AMissingFileLogsAnErrorLine) {
    ErrorCapture log;
    EXPECT_EQ(loadClip("/nonexistent/door.wav"), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Audio clip /nonexistent/door.wav: cannot open the file");
}

TEST(Clip, OtherRatesAreResampledToTheMixer) {
    std::vector<float> ramp(24000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 24000.0f;
    AudioClip clip(1, 24000, ramp);
    EXPECT_NEAR(clip.length(), 1.0f, 2.0f / kMixRate);
    // Going from 24000 to 48000 Hz doubles the positions: output frame 2000 is source frame 1000,
    // and 2001 falls at 1000.5.
    EXPECT_FLOAT_EQ(clip.samples()[2000], ramp[1000]);
    EXPECT_FLOAT_EQ(clip.samples()[2001], (ramp[1000] + ramp[1001]) / 2); // halfway between
}

} // namespace
} // namespace yb::test
