// wav.cpp: the WAV writer. Bytes are written one by one, little-endian,
// whatever the machine's order.
#include "wav.h"

#include <cstdio>

#include "synth.h"

namespace sound {

namespace {

// Low byte first, and bits above the low 16 are dropped: 22050 (0x5622) goes out as 22 56.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Copies exactly four characters, so `four` must hold at least that many; its terminating zero is
// not written.
void tag(std::vector<uint8_t>& out, const char* four) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(four[i]));
}

}  // namespace

std::vector<uint8_t> wav_encode(const std::vector<int16_t>& samples) {
    constexpr uint32_t CHANNELS = 1, BITS = 16, BLOCK = CHANNELS * BITS / 8;
    uint32_t data_bytes = static_cast<uint32_t>(samples.size()) * BLOCK;
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 44 - 8 = 36: 100 samples give 200 data
    // bytes, 236 here and a 244-byte file.
    put32(out, 36 + data_bytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);  // the PCM format block's size
    put16(out, 1);   // PCM
    put16(out, CHANNELS);
    put32(out, SAMPLE_RATE);
    put32(out, SAMPLE_RATE * BLOCK);  // bytes per second
    put16(out, BLOCK);
    put16(out, BITS);
    tag(out, "data");
    put32(out, data_bytes);
    // The cast keeps the two's complement bits: -2 becomes 0xFFFE, written FE FF.
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

bool wav_write(const std::string& path, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes = wav_encode(samples);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; it also flushes buffered
    // bytes, so its failure counts as a failed write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace sound
