// wav_fixtures.h: WAV files written in memory, right or wrong on purpose, for
// the WAV loader's tests, the heap-bounds test and the fuzz seed corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wav_fixtures {

// A chunk placed between the others: its four-letter id and body (an odd
// length gets the pad byte the format asks for).
struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
};

// What a file says, field by field; the defaults make a valid 16-bit mono
// file at 22,050 Hz. The -1 fields are worked out from the rest.
struct Wav {
    uint16_t format = 1;  // PCM
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int32_t block_align = -1;  // channels * bits / 8
    bool extensible = false;   // the 40-byte fmt chunk with a sub-format
    uint16_t sub_format = 1;   // its first two bytes
    uint32_t fmt_size = 0;     // 0: 16, or 40 when extensible; less cuts the chunk short
    std::vector<uint8_t> data;
    int64_t data_size = -1;  // the data chunk's stated size; -1: data.size()
    int64_t riff_size = -1;  // the RIFF header's stated size; -1: the true one
    bool with_fmt = true, with_data = true;
    bool data_before_fmt = false;
    std::vector<Chunk> before_fmt, before_data;  // chunks the loader must step over
};

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void put_chunk(std::vector<uint8_t>& out, const std::string& id, const std::vector<uint8_t>& body,
                      uint32_t stated) {
    out.insert(out.end(), id.begin(), id.begin() + 4);
    put32(out, stated);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

inline std::vector<uint8_t> fmt_body(const Wav& w) {
    const uint32_t align = w.block_align >= 0 ? static_cast<uint32_t>(w.block_align) : w.channels * w.bits / 8u;
    std::vector<uint8_t> body;
    put16(body, w.extensible ? 0xFFFE : w.format);
    put16(body, w.channels);
    put32(body, w.rate);
    put32(body, static_cast<uint32_t>(uint64_t{w.rate} * align));
    put16(body, align);
    put16(body, w.bits);
    if (w.extensible) {
        put16(body, 22);      // the extension's size
        put16(body, w.bits);  // valid bits
        put32(body, w.channels == 2 ? 3 : 4);  // speaker mask
        // The sub-format GUID: the format code, then the fixed tail every PCM GUID has.
        static const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                         0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        put16(body, w.sub_format);
        body.insert(body.end(), tail, tail + 14);
    }
    if (w.fmt_size != 0) body.resize(w.fmt_size);
    return body;
}

// The file's bytes.
inline std::vector<uint8_t> encode(const Wav& w) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const auto data_stated = static_cast<uint32_t>(w.data_size >= 0 ? w.data_size : int64_t(w.data.size()));
    const auto put_data = [&] {
        if (w.with_data) put_chunk(out, "data", w.data, data_stated);
    };
    for (const Chunk& c : w.before_fmt) put_chunk(out, c.id, c.body, static_cast<uint32_t>(c.body.size()));
    if (w.data_before_fmt) put_data();
    if (w.with_fmt) {
        const std::vector<uint8_t> body = fmt_body(w);
        put_chunk(out, "fmt ", body, static_cast<uint32_t>(body.size()));
    }
    for (const Chunk& c : w.before_data) put_chunk(out, c.id, c.body, static_cast<uint32_t>(c.body.size()));
    if (!w.data_before_fmt) put_data();
    const auto riff = static_cast<uint32_t>(w.riff_size >= 0 ? w.riff_size : int64_t(out.size() - 8));
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

// 16-bit samples as the data chunk's bytes.
inline std::vector<uint8_t> bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (const int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

// A valid 16-bit file of these interleaved samples.
inline Wav pcm16(const std::vector<int16_t>& samples, uint16_t channels = 1, uint32_t rate = 22050) {
    Wav w;
    w.channels = channels;
    w.rate = rate;
    w.data = bytes16(samples);
    return w;
}

// A slow ramp of frames 16-bit samples from -20,000 by step.
inline std::vector<int16_t> ramp(int frames, int step = 4) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) out[static_cast<size_t>(i)] = static_cast<int16_t>(-20000 + i * step);
    return out;
}

}  // namespace wav_fixtures
