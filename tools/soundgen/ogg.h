// ogg.h: the tunes' file format: Ogg Vorbis, mono, SAMPLE_RATE, encoded by
// Debian's libvorbisenc at a fixed quality with a fixed stream serial number
// and no clock or random number anywhere, so the same samples give the same
// bytes on every run of the same build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

constexpr float OGG_QUALITY = 0.1f;  // libvorbisenc's -0.1..1 scale: about 40 kbit/s at this rate

std::vector<uint8_t> ogg_encode(const std::vector<int16_t>& samples);
bool ogg_write(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace sound
