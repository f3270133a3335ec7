// ogg.cpp: mono 16-bit samples to Ogg Vorbis through libvorbisenc.
#include "ogg.h"

#include <cstdio>

#include <vorbis/vorbisenc.h>

#include "synth.h"

namespace sound {

namespace {

constexpr int STREAM_SERIAL = 0x7475;  // fixed, so two runs write the same bytes
constexpr int BLOCK = 1024;            // frames handed to the encoder at a time

// The page's header and body point into memory owned by the stream, so both are copied out before
// the next libogg call. Without flush, only pages libogg considers full enough come out; with it,
// partly filled ones are forced out too.
void pages_append(ogg_stream_state& stream, std::vector<uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

}  // namespace

// Gives an empty vector if the encoder refuses the settings, which ogg_write takes as failure.
// Empty samples still give the header pages.
std::vector<uint8_t> ogg_encode(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, SAMPLE_RATE, OGG_QUALITY) != 0) return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, STREAM_SERIAL);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    pages_append(stream, out, true);  // the headers on pages of their own, as players expect
    // One extra pass follows the last samples: 2500 of them go in as 1024, 1024, 452 and then 0.
    for (size_t at = 0;; at += BLOCK) {
        const size_t count = at < samples.size() ? std::min<size_t>(BLOCK, samples.size() - at) : 0;
        if (count) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0: the end of the stream
        // The encoder buffers its input, so one write may release no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                pages_append(stream, out, false);
            }
        }
        // Leaves only after the drain above, since the zero-length write is what releases the last
        // blocks.
        if (!count) break;
    }
    pages_append(stream, out, true);
    // The info goes last because the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool ogg_write(const std::string& path, const std::vector<int16_t>& samples) {
    const std::vector<uint8_t> bytes = ogg_encode(samples);
    if (bytes.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so the file is closed even after a short write; its result counts because
    // buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace sound
