// music.cpp: the music voice: its stream, its ring of decoded frames and its part of the mix.
#include <handheld/audio/music.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <handheld/audio/audio.h>
#include <handheld/base/load_failure.h>
#include <handheld/base/regular_file.h>
#include <handheld/image/file.h>

#include "audio/mixer_impl.h"
#include "audio/music_impl.h"
#include "audio/ogg_headers_impl.h"
#include "audio/resample_impl.h"
#include "audio/vorbis_impl.h"

namespace handheld {

namespace {

constexpr int32_t DECODE_FRAMES = 1024;  // frames decoded at a time, well inside the ring
constexpr int32_t FADE_FULL = 1 << 24;   // the fade's gain at full: fine enough for a fade of minutes

// The open stream and where it plays. The game thread changes it under the device's lock; the mix
// reads and advances it under the same lock.
struct Music {
    stb_vorbis* decoder;  // null when no music is open
    char* arena;          // the decoder's memory
    uint8_t* owned;       // music_load's copy of the file
    LowPass filter;       // for a stream faster than the mixer
    uint64_t step;        // stream frames per output frame, 32.32 fixed point
    int32_t rate;
    int channels;
    // Playing.
    bool playing, paused, ended;  // ended: the decoder gives no more frames
    int32_t loop_from;
    int64_t decoded;              // stream frames written into the ring since music_play
    int64_t since_seek;           // frames decoded since the last loop back, so an empty loop ends
    uint64_t position;            // the next output frame's place in the ring's frames, 32.32
    int32_t fade, fade_step;      // 0..FADE_FULL, and its change per output frame
    int volume;
    int16_t ring[2 * MUSIC_RING_FRAMES];  // stereo frames; a mono stream's sample is on both sides
    int16_t scratch[2 * DECODE_FRAMES];
};

Music music{nullptr, nullptr, nullptr, {}, 0, 0, 0, false, false, false, 0, 0, 0, 0, 0, 0, AUDIO_VOLUME_MAX, {}, {}};

// Decode the next frames into the ring; at the stream's end loop back or mark it ended.
void music_decode() {
    const int channels = music.channels;
    const int got = stb_vorbis_get_samples_short_interleaved(music.decoder, channels, music.scratch,
                                                             channels * DECODE_FRAMES);
    if (got <= 0) {
        const bool broken = stb_vorbis_get_error(music.decoder) != VORBIS__no_error;
        const bool again = !broken && music.loop_from >= 0 && music.since_seek > 0 &&
                           stb_vorbis_seek(music.decoder, static_cast<unsigned>(music.loop_from));
        music.since_seek = 0;
        if (!again) music.ended = true;
        return;
    }
    for (int f = 0; f < got; ++f) {
        int16_t* frame = music.ring + 2 * ((music.decoded + f) % MUSIC_RING_FRAMES);
        frame[0] = music.scratch[channels * f];
        frame[1] = music.scratch[channels * f + channels - 1];
    }
    music.decoded += got;
    music.since_seek += got;
}

// The ring's sample of a side at a stream frame: silence before the start and after the end.
int32_t ring_sample(int64_t frame, int side) {
    if (frame < 0 || frame >= music.decoded || frame < music.decoded - MUSIC_RING_FRAMES) return 0;
    return music.ring[2 * (frame % MUSIC_RING_FRAMES) + side];
}

int32_t music_sample(int64_t whole, uint32_t part, int side) {
    if (music.filter.weights) {
        const auto fetch = [side](int64_t frame) { return ring_sample(frame, side); };
        return lowpass_read(music.filter, whole, part, fetch);
    }
    const int32_t a = ring_sample(whole, side);
    if (!part) return a;
    return a + ((ring_sample(whole + 1, side) - a) * static_cast<int32_t>(part >> 1) >> 15);
}

void fade_advance() {
    if (!music.fade_step) return;
    music.fade = std::clamp(music.fade + music.fade_step, 0, FADE_FULL);
    if (music.fade == FADE_FULL) music.fade_step = 0;
    if (music.fade == 0 && music.fade_step < 0) music.playing = false;
}

// The output frames of ms milliseconds, at least 1.
int32_t frames_of(int ms) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{ms} * AUDIO_RATE / 1000, 1, INT32_MAX));
}

// Release everything the open music holds; the caller has taken it out of the mix.
void music_release() {
    std::free(music.arena);
    std::free(music.owned);
    lowpass_free(&music.filter);
    music.arena = nullptr;
    music.owned = nullptr;
}

}  // namespace

void music_mix(int32_t* accumulator, int32_t frames, int master) {
    if (!music.decoder || !music.playing || music.paused) return;
    const int32_t reach = music.filter.weights ? music.filter.half : 1;  // frames read past the point
    const int pan = music.channels == 2 ? PAN_GAIN[0] : PAN_GAIN[AUDIO_PAN_RIGHT];
    const int32_t gain = side_gain(music.volume, master, pan);
    for (int32_t f = 0; f < frames && music.playing; ++f) {
        const auto whole = static_cast<int64_t>(music.position >> 32);
        while (!music.ended && music.decoded <= whole + reach) music_decode();
        if (music.ended && whole >= music.decoded) {
            music.playing = false;
            break;
        }
        const auto part = static_cast<uint32_t>((music.position >> 16) & 0xFFFF);
        const int32_t faded = static_cast<int32_t>((static_cast<int64_t>(gain) * music.fade) >> 24);
        accumulator[2 * f] += (music_sample(whole, part, 0) * faded) >> 15;
        accumulator[2 * f + 1] += (music_sample(whole, part, 1) * faded) >> 15;
        music.position += music.step;
        fade_advance();
    }
}

bool music_open(const uint8_t* data, uint32_t size) {
    load_failure_clear();
    music_close();
    if (!data || size == 0 || size > MUSIC_FILE_MAX) {
        load_failure_set(size > MUSIC_FILE_MAX ? LOAD_TOO_LARGE : LOAD_NOT_AN_OGG);
        return false;
    }
    if (const char* reason = ogg_comments_check(data, size)) {
        load_failure_set(reason);
        return false;
    }
    char* arena = static_cast<char*>(std::malloc(MUSIC_DECODER_BYTES));
    if (!arena) {
        load_failure_set(LOAD_NO_MEMORY);
        return false;
    }
    const stb_vorbis_alloc block{arena, MUSIC_DECODER_BYTES};
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &block);
    const stb_vorbis_info info = decoder ? stb_vorbis_get_info(decoder) : stb_vorbis_info{};
    const auto rate = static_cast<int32_t>(std::min<unsigned>(info.sample_rate, 1u << 30));
    const bool usable = decoder && (info.channels == 1 || info.channels == 2) && rate >= MUSIC_RATE_MIN &&
                        rate <= MUSIC_RATE_MAX;
    LowPass filter{};
    const bool filtered = usable && rate > AUDIO_RATE;
    if (!usable || (filtered && !lowpass_make(&filter, rate))) {
        if (decoder) stb_vorbis_close(decoder);
        std::free(arena);
        load_failure_set(!usable && error == VORBIS_outofmem ? LOAD_TOO_LARGE
                         : usable                           ? LOAD_NO_MEMORY
                                                            : LOAD_NOT_AN_OGG);
        return false;
    }
    audio_lock();
    music.decoder = decoder;
    music.arena = arena;
    music.filter = filter;
    music.rate = rate;
    music.channels = info.channels;
    music.step = (static_cast<uint64_t>(rate) << 32) / AUDIO_RATE;
    music.playing = false;
    audio_unlock();
    return true;
}

bool music_load(const char* path) {
    load_failure_clear();
    music_close();
    std::FILE* stream = path ? regular_file_open(path) : nullptr;
    if (!stream) {
        load_failure_set(LOAD_UNREADABLE);
        return false;
    }
    const int32_t size = file_size(stream);  // -1 at 2 GiB or more
    uint8_t* bytes = nullptr;
    const char* reason = size < 0 || static_cast<uint32_t>(size) > MUSIC_FILE_MAX ? LOAD_TOO_LARGE
                         : size == 0                                               ? LOAD_NOT_AN_OGG
                                                                                   : nullptr;
    if (!reason && !(bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size))))) reason = LOAD_NO_MEMORY;
    if (!reason && std::fread(bytes, 1, static_cast<size_t>(size), stream) != static_cast<size_t>(size))
        reason = LOAD_TRUNCATED;  // the file shrank while it was read
    std::fclose(stream);
    if (reason || !music_open(bytes, static_cast<uint32_t>(size))) {
        std::free(bytes);
        if (reason) load_failure_set(reason);
        return false;
    }
    music.owned = bytes;  // only the game thread reads it
    return true;
}

void music_close() {
    if (!music.decoder) return;
    unheard_catch_up();
    audio_lock();
    stb_vorbis* decoder = music.decoder;
    music.decoder = nullptr;
    music.playing = false;
    audio_unlock();
    stb_vorbis_close(decoder);
    music_release();
    music.rate = 0;
    music.channels = 0;
}

void music_play(int32_t loop_from, int fade_in_ms) {
    if (!music.decoder) return;
    unheard_catch_up();
    audio_lock();
    stb_vorbis_seek_start(music.decoder);
    music.playing = true;
    music.paused = false;
    music.ended = false;
    music.loop_from = loop_from < 0 ? MUSIC_ONCE : loop_from;
    music.decoded = 0;
    music.since_seek = 0;
    music.position = 0;
    music.fade = fade_in_ms > 0 ? 0 : FADE_FULL;
    music.fade_step = fade_in_ms > 0 ? std::max(1, FADE_FULL / frames_of(fade_in_ms)) : 0;
    audio_unlock();
}

void music_fade_out(int ms) {
    unheard_catch_up();
    audio_lock();
    if (ms <= 0) music.playing = false;
    else music.fade_step = -std::max(1, music.fade / frames_of(ms));
    audio_unlock();
}

void music_stop() {
    unheard_catch_up();
    audio_lock();
    music.playing = false;
    audio_unlock();
}

void music_set_paused(bool paused) {
    unheard_catch_up();
    audio_lock();
    music.paused = paused;
    audio_unlock();
}

bool music_paused() { return music.paused; }

void music_set_volume(int volume) {
    unheard_catch_up();
    audio_lock();
    music.volume = std::clamp(volume, 0, AUDIO_VOLUME_MAX);
    audio_unlock();
}

int music_volume() { return music.volume; }

bool music_playing() {
    unheard_catch_up();
    audio_lock();
    const bool playing = music.decoder && music.playing;
    audio_unlock();
    return playing;
}

int64_t music_frames_played() {
    unheard_catch_up();
    audio_lock();
    const auto frames = static_cast<int64_t>(music.position >> 32);
    audio_unlock();
    return frames;
}

int32_t music_rate() { return music.rate; }
int music_channels() { return music.channels; }

void music_reset() {
    music_close();
    music.paused = false;
    music.volume = AUDIO_VOLUME_MAX;
    music.fade = FADE_FULL;
    music.fade_step = 0;
}

}  // namespace handheld
