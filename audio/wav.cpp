// wav.cpp: WAV files into sounds, read within the bytes given.
#include <handheld/audio/audio.h>

#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/image/file.h>

#include "audio/mixer_impl.h"

namespace handheld {

namespace {

constexpr int32_t WAV_RATE_MIN = 1000;
constexpr int32_t WAV_RATE_MAX = 192000;
constexpr uint16_t WAV_FORMAT_PCM = 1;
constexpr uint16_t WAV_FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// What the fmt and data chunks say.
struct WavLayout {
    const uint8_t* data;
    uint32_t data_size;
    int32_t rate;
    uint16_t channels;
    uint16_t bits;
    bool has_format;
};

// Read the fmt chunk's size bytes at p into layout; false when it is not PCM the mixer takes.
bool wav_read_format(const uint8_t* p, uint32_t size, WavLayout* layout) {
    if (size < 16) return false;
    uint16_t format = read16(p);
    layout->channels = read16(p + 2);
    const uint32_t rate = read32(p + 4);
    const uint16_t block_align = read16(p + 12);
    layout->bits = read16(p + 14);
    // The extensible header carries the real format in the first two bytes of its sub-format.
    if (format == WAV_FORMAT_EXTENSIBLE && size >= 26) format = read16(p + 24);
    if (format != WAV_FORMAT_PCM) return false;
    if (layout->channels < 1 || layout->channels > 2) return false;
    if (layout->bits != 8 && layout->bits != 16) return false;
    if (rate < static_cast<uint32_t>(WAV_RATE_MIN) || rate > static_cast<uint32_t>(WAV_RATE_MAX)) return false;
    if (block_align != layout->channels * layout->bits / 8) return false;
    layout->rate = static_cast<int32_t>(rate);
    layout->has_format = true;
    return true;
}

// Walk the chunks after the RIFF header; the failure reason on refusal, null on success.
const char* wav_walk(const uint8_t* bytes, uint32_t size, WavLayout* layout) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return LOAD_NOT_A_WAV;
    if (read32(bytes + 4) > size - 8) return LOAD_TRUNCATED;
    uint32_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = bytes + at;
        const uint32_t chunk_size = read32(chunk + 4);
        if (chunk_size > size - at - 8) return LOAD_TRUNCATED;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!wav_read_format(chunk + 8, chunk_size, layout)) return LOAD_NOT_A_WAV;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!layout->has_format) return LOAD_NOT_A_WAV;
            layout->data = chunk + 8;
            layout->data_size = chunk_size;
            return nullptr;
        }
        // Chunks are padded to an even length.
        const uint64_t next = static_cast<uint64_t>(at) + 8 + chunk_size + (chunk_size & 1);
        if (next > size) break;
        at = static_cast<uint32_t>(next);
    }
    return layout->has_format ? LOAD_TRUNCATED : LOAD_NOT_A_WAV;
}

// One sample of the file as a 16-bit value.
int32_t wav_sample(const WavLayout& layout, int64_t frame, int channel) {
    const int64_t index = frame * layout.channels + channel;
    if (layout.bits == 8) return (static_cast<int32_t>(layout.data[index]) - 128) * 256;
    return static_cast<int16_t>(read16(layout.data + 2 * index));
}

// Convert the file's frames to the mixer's rate, by straight lines between neighbouring frames.
void wav_convert(const WavLayout& layout, int32_t in_frames, int16_t* out, int32_t out_frames) {
    const uint64_t step = (static_cast<uint64_t>(layout.rate) << 32) / AUDIO_RATE;  // 32.32 fixed point
    uint64_t position = 0;
    for (int32_t f = 0; f < out_frames; ++f, position += step) {
        const int64_t whole = static_cast<int64_t>(position >> 32);
        const int64_t next = whole + 1 < in_frames ? whole + 1 : whole;
        const int64_t part = static_cast<int64_t>((position >> 16) & 0xFFFF);
        for (int c = 0; c < layout.channels; ++c) {
            const int64_t a = wav_sample(layout, whole, c), b = wav_sample(layout, next, c);
            out[static_cast<int64_t>(f) * layout.channels + c] = static_cast<int16_t>(a + (((b - a) * part) >> 16));
        }
    }
}

}  // namespace

int sound_from_wav(const uint8_t* data, uint32_t size) {
    load_failure_clear();
    WavLayout layout{};
    if (!data) {
        load_failure_set(LOAD_NOT_A_WAV);
        return -1;
    }
    if (const char* reason = wav_walk(data, size, &layout)) {
        load_failure_set(reason);
        return -1;
    }
    const int32_t block = layout.channels * layout.bits / 8;
    const int64_t in_frames = layout.data_size / block;
    if (in_frames == 0) {
        load_failure_set(LOAD_NO_SAMPLES);
        return -1;
    }
    // Frames at the mixer's rate that fall within the file (the last at or just before the file's last
    // frame); checked before allocating.
    const int64_t out_frames = (in_frames - 1) * AUDIO_RATE / layout.rate + 1;
    if (out_frames > AUDIO_SOUND_MAX_FRAMES) {
        load_failure_set(LOAD_TOO_LARGE);
        return -1;
    }
    const size_t bytes = sizeof(int16_t) * static_cast<size_t>(out_frames) * layout.channels;
    auto* samples = static_cast<int16_t*>(std::malloc(bytes));
    if (!samples) {
        load_failure_set(LOAD_NO_MEMORY);
        return -1;
    }
    wav_convert(layout, static_cast<int32_t>(in_frames), samples, static_cast<int32_t>(out_frames));
    const int sound = sound_slot_take(samples, static_cast<int32_t>(out_frames), layout.channels);
    if (sound < 0) {
        std::free(samples);
        load_failure_set(LOAD_NO_SOUND_SLOT);
    }
    return sound;
}

int sound_load_wav(const char* path) {
    if (!path) {
        load_failure_clear();
        load_failure_set(LOAD_UNREADABLE);
        return -1;
    }
    FileBuffer buffer{};
    int sound = -1;
    if (file_read_all(&buffer, path)) sound = sound_from_wav(buffer.data, static_cast<uint32_t>(buffer.size));
    file_release(&buffer);
    return sound;
}

}  // namespace handheld
