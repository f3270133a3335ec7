// wav.h: the one file format soundgen writes: RIFF/WAVE, PCM (format 1),
// 16-bit signed little-endian, mono, SAMPLE_RATE, the canonical 44-byte header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

std::vector<uint8_t> wav_encode(const std::vector<int16_t>& samples);
bool wav_write(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace sound
