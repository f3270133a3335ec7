// wav.cpp: WAV files into sounds, read within the bytes given; a file is judged by its
// sizes before its samples are read.
#include <handheld/audio/audio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/base/regular_file.h>
#include <handheld/image/file.h>

#include "audio/mixer_impl.h"
#include "audio/resample_impl.h"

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

// What a WAV file may hold beside its samples: the RIFF header, the fmt chunk and whatever chunks
// a writer puts before or after the data (LIST with its INFO text, fact, bext with its coding
// history, iXML, cue points, JUNK padding, an id3 tag), which take a few kilobytes. A file may be
// this much longer than a minute of samples in its own format, and its data chunk's header must
// lie within its first WAV_HEAD_MAX bytes: that much is read before the file is judged, and
// nothing more until it is.
constexpr uint32_t WAV_HEAD_MAX = 1024 * 1024;

// What the fmt and data chunks say.
struct WavLayout {
    const uint8_t* data;  // the samples, once they are in memory
    uint32_t data_at;     // where they start in the file
    uint32_t data_size;   // the data chunk's stated size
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

// Walk the chunks after the RIFF header, in the first size bytes of a file of file_size bytes
// (size < file_size when only its head is in memory); the failure reason on refusal, null on
// success. Every stated size is judged against the whole file: a chunk longer than the file
// holds is truncated data, a chunk before the samples that reaches past the head is too large.
const char* wav_walk(const uint8_t* bytes, uint32_t size, uint32_t file_size, WavLayout* layout) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return LOAD_NOT_A_WAV;
    if (read32(bytes + 4) > file_size - 8) return LOAD_TRUNCATED;
    uint32_t at = 12;
    while (size - at >= 8) {
        const uint8_t* chunk = bytes + at;
        const uint32_t chunk_size = read32(chunk + 4);
        if (chunk_size > file_size - at - 8) return LOAD_TRUNCATED;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunk_size > size - at - 8) return LOAD_TOO_LARGE;
            if (!wav_read_format(chunk + 8, chunk_size, layout)) return LOAD_NOT_A_WAV;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!layout->has_format) return LOAD_NOT_A_WAV;
            layout->data_at = at + 8;
            layout->data_size = chunk_size;
            return nullptr;
        }
        // Chunks are padded to an even length.
        const uint64_t next = static_cast<uint64_t>(at) + 8 + chunk_size + (chunk_size & 1);
        if (next > size) break;
        at = static_cast<uint32_t>(next);
    }
    if (size < file_size) return LOAD_TOO_LARGE;  // more than WAV_HEAD_MAX before the samples
    return layout->has_format ? LOAD_TRUNCATED : LOAD_NOT_A_WAV;
}

// The whole frames of the data chunk, into *frames; the failure reason when there are none, or
// when they or the file (file_size bytes) are longer than one sound of the file's format may be,
// null otherwise. Judged from the sizes alone, before any sample is read or allocated for.
const char* wav_judge(const WavLayout& layout, uint32_t file_size, int64_t* frames) {
    const int32_t block = layout.channels * layout.bits / 8;
    *frames = layout.data_size / block;
    if (*frames == 0) return LOAD_NO_SAMPLES;
    // The file's frames that convert to at most AUDIO_SOUND_MAX_FRAMES at the mixer's rate: one minute.
    const int64_t frames_max = int64_t{AUDIO_SOUND_MAX_FRAMES} * layout.rate / AUDIO_RATE;
    if (*frames > frames_max) return LOAD_TOO_LARGE;
    // Beside them a part frame and a pad byte (one block at most), and the other chunks.
    if (file_size > WAV_HEAD_MAX + (frames_max + 1) * block) return LOAD_TOO_LARGE;
    return nullptr;
}

// One sample of the file as a 16-bit value.
int32_t wav_sample(const WavLayout& layout, int64_t frame, int channel) {
    const int64_t index = frame * layout.channels + channel;
    if (layout.bits == 8) return (static_cast<int32_t>(layout.data[index]) - 128) * 256;
    return static_cast<int16_t>(read16(layout.data + 2 * index));
}

// The file's sample of a channel at any frame number: outside the file, the file turned about its
// first or last frame (2 * end - the frame as far inside), so a low-pass reading across an end sees
// the sound go on as it went, and a ramp stays a ramp to its last frame.
int32_t wav_sample_beyond(const WavLayout& layout, int64_t in_frames, int64_t frame, int channel) {
    if (frame >= 0 && frame < in_frames) return wav_sample(layout, frame, channel);
    const int64_t end = frame < 0 ? 0 : in_frames - 1;
    const int64_t mirror = std::clamp<int64_t>(2 * end - frame, 0, in_frames - 1);
    return std::clamp(2 * wav_sample(layout, end, channel) - wav_sample(layout, mirror, channel), -32768, 32767);
}

// Convert the file's frames to the mixer's rate: a slower file by straight lines between
// neighbouring frames, a faster one through the low-pass (false when its weights find no memory).
bool wav_convert(const WavLayout& layout, int32_t in_frames, int16_t* out, int32_t out_frames) {
    const uint64_t step = (static_cast<uint64_t>(layout.rate) << 32) / AUDIO_RATE;  // 32.32 fixed point
    LowPass filter{};
    if (layout.rate > AUDIO_RATE && !lowpass_make(&filter, layout.rate)) return false;
    uint64_t position = 0;
    for (int32_t f = 0; f < out_frames; ++f, position += step) {
        const int64_t whole = static_cast<int64_t>(position >> 32);
        const int64_t next = whole + 1 < in_frames ? whole + 1 : whole;
        const auto part = static_cast<uint32_t>((position >> 16) & 0xFFFF);
        for (int c = 0; c < layout.channels; ++c) {
            int16_t& target = out[static_cast<int64_t>(f) * layout.channels + c];
            if (filter.weights) {
                const auto fetch = [&](int64_t frame) { return wav_sample_beyond(layout, in_frames, frame, c); };
                target = static_cast<int16_t>(lowpass_read(filter, whole, part, fetch));
                continue;
            }
            const int64_t a = wav_sample(layout, whole, c), b = wav_sample(layout, next, c);
            target = static_cast<int16_t>(a + (((b - a) * part) >> 16));
        }
    }
    lowpass_free(&filter);
    return true;
}

// A new sound of the frames at layout.data (judged already); its number, or -1.
int wav_sound_make(const WavLayout& layout, int64_t in_frames) {
    // Frames at the mixer's rate that fall within the file (the last at or just before the file's last
    // frame): at most AUDIO_SOUND_MAX_FRAMES, as judged.
    const int64_t out_frames = (in_frames - 1) * AUDIO_RATE / layout.rate + 1;
    const size_t bytes = sizeof(int16_t) * static_cast<size_t>(out_frames) * layout.channels;
    auto* samples = static_cast<int16_t*>(std::malloc(bytes));
    if (!samples) {
        load_failure_set(LOAD_NO_MEMORY);
        return -1;
    }
    if (!wav_convert(layout, static_cast<int32_t>(in_frames), samples, static_cast<int32_t>(out_frames))) {
        std::free(samples);
        load_failure_set(LOAD_NO_MEMORY);
        return -1;
    }
    const int sound = sound_slot_take(samples, static_cast<int32_t>(out_frames), layout.channels);
    if (sound < 0) {
        std::free(samples);
        load_failure_set(LOAD_NO_SOUND_SLOT);
    }
    return sound;
}

// The samples of the judged layout, from the head when it holds them, else read on from the
// stream (whose first head_size bytes are at head, its position just past them) into a new
// *block: only the whole frames kept. False (the reason said) when they cannot be had.
bool wav_read_samples(std::FILE* stream, const uint8_t* head, uint32_t head_size, int64_t frames,
                      WavLayout* layout, uint8_t** block) {
    const size_t bytes = static_cast<size_t>(frames) * layout->channels * layout->bits / 8;
    if (layout->data_at + bytes <= head_size) {
        layout->data = head + layout->data_at;
        return true;
    }
    *block = static_cast<uint8_t*>(std::malloc(bytes));
    if (*block == nullptr) {
        load_failure_set(LOAD_NO_MEMORY);
        return false;
    }
    // The walk found the data chunk's header inside the head, so the samples start there.
    const size_t held = head_size - layout->data_at;
    std::memcpy(*block, head + layout->data_at, held);
    if (std::fread(*block + held, 1, bytes - held, stream) != bytes - held) {
        load_failure_set(LOAD_TRUNCATED);  // the file shrank while it was read
        return false;
    }
    layout->data = *block;
    return true;
}

// A new sound from the open regular file: its size looked at, its head read and judged, then only
// the samples kept read. Its number, or -1.
int wav_load_stream(std::FILE* stream) {
    const int32_t size = file_size(stream);  // -1 at 2 GiB or more, far beyond any sound
    if (size < 0) {
        load_failure_set(LOAD_TOO_LARGE);
        return -1;
    }
    const uint32_t file_bytes = static_cast<uint32_t>(size);
    const uint32_t head_size = std::min(file_bytes, WAV_HEAD_MAX);
    auto* head = static_cast<uint8_t*>(std::malloc(head_size > 0 ? head_size : 1));
    if (head == nullptr) {
        load_failure_set(LOAD_NO_MEMORY);
        return -1;
    }
    WavLayout layout{};
    int64_t frames = 0;
    uint8_t* block = nullptr;
    int sound = -1;
    const char* reason = std::fread(head, 1, head_size, stream) != head_size ? LOAD_TRUNCATED : nullptr;
    if (reason == nullptr) reason = wav_walk(head, head_size, file_bytes, &layout);
    if (reason == nullptr) reason = wav_judge(layout, file_bytes, &frames);
    if (reason != nullptr) {
        load_failure_set(reason);
    } else if (wav_read_samples(stream, head, head_size, frames, &layout, &block)) {
        sound = wav_sound_make(layout, frames);
    }
    std::free(block);
    std::free(head);
    return sound;
}

}  // namespace

int sound_from_wav(const uint8_t* data, uint32_t size) {
    load_failure_clear();
    WavLayout layout{};
    if (!data) {
        load_failure_set(LOAD_NOT_A_WAV);
        return -1;
    }
    int64_t frames = 0;
    // Judged as a file of these bytes is: the chunks up to the samples within its head.
    const char* reason = wav_walk(data, std::min(size, WAV_HEAD_MAX), size, &layout);
    if (reason == nullptr) reason = wav_judge(layout, size, &frames);
    if (reason != nullptr) {
        load_failure_set(reason);
        return -1;
    }
    layout.data = data + layout.data_at;
    return wav_sound_make(layout, frames);
}

int sound_load_wav(const char* path) {
    load_failure_clear();
    std::FILE* stream = path != nullptr ? regular_file_open(path) : nullptr;
    if (stream == nullptr) {
        load_failure_set(LOAD_UNREADABLE);  // missing, not a regular file, or not ours to read
        return -1;
    }
    const int sound = wav_load_stream(stream);
    std::fclose(stream);
    return sound;
}

}  // namespace handheld
