/*
 * Encodes a sine tone into an Ogg Vorbis file held in memory. The encoder is set up first, then
 * the three header packets are written, then the samples go in and come back out as blocks,
 * packets and finally pages. The flush lambda appends finished pages to the result at each stage.
 */
#pragma once
// Ogg Vorbis files made in the test with libvorbisenc, so that no binary sound sits in the repo.
#include <cmath>
#include <cstdint>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace yb::test {

// `frames` of a 440 Hz sine at `rate`, in every one of `channels`, at a low quality.
inline std::vector<std::uint8_t> oggSine(int channels, int rate, long frames) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.0f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    auto flush = [&](bool all) {
        ogg_page page;
        // ogg_stream_pageout gives a page once enough data has gathered; ogg_stream_flush forces
        // out a part-filled one.
        while (all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, comments, books;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &books);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &books);
    // Vorbis audio has to begin on a fresh page, so the headers are forced out here.
    flush(true);
    float** buffer = vorbis_analysis_buffer(&vd, int(frames));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i) / rate));
    vorbis_analysis_wrote(&vd, int(frames));
    // Writing zero samples marks the end of the stream; without it the encoder would keep waiting
    // for more input.
    vorbis_analysis_wrote(&vd, 0);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            flush(false);
        }
    }
    flush(true);
    // Torn down in reverse order of set-up, as the block and the encoder state refer to what was
    // made before them.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace yb::test
