// mixer.cpp: the voice and sound tables and the mix itself.
#include <handheld/audio/audio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/platform/frame.h>

#include "audio/backend_impl.h"
#include "audio/mixer_impl.h"
#include "audio/music_impl.h"

namespace handheld {

// Both tables start zeroed, so null samples mark every slot and voice as free before the first
// call. A slot owns its heap block, while a voice only borrows the address.
Sound sounds[AUDIO_SOUND_COUNT];
Voice voices[AUDIO_VOICES];

const uint16_t PAN_GAIN[2 * AUDIO_PAN_RIGHT + 1] = {
    32768, 32758, 32729, 32679, 32610, 32522, 32413, 32286, 32138, 31972, 31786, 31581, 31357,
    31114, 30853, 30572, 30274, 29957, 29622, 29269, 28899, 28511, 28106, 27684, 27246, 26791,
    26320, 25833, 25330, 24812, 24279, 23732, 23170, 22595, 22006, 21403, 20788, 20160, 19520,
    18868, 18205, 17531, 16846, 16151, 15447, 14733, 14010, 13279, 12540, 11793, 11039, 10279,
    9512,  8740,  7962,  7180,  6393,  5602,  4808,  4011,  3212,  2411,  1608,  804,   0};

int32_t side_gain(int volume, int master, int pan_gain) { return (volume * master * pan_gain) >> 10; }

namespace {

int master_volume = AUDIO_VOLUME_MAX;
bool master_muted = false;
uint32_t plays = 0;  // counts sound_play calls: the order voices started in

bool unheard = false;       // the unheard clock runs
uint32_t unheard_ms = 0;    // its reading at the last catch-up
uint32_t unheard_rest = 0;  // thousandths of a frame carried to the next catch-up

uint32_t clock_now() { return frame_seams.get_ticks ? frame_seams.get_ticks() : device_ticks(); }

int clamp_volume(int volume) { return std::clamp(volume, 0, AUDIO_VOLUME_MAX); }
int clamp_pan(int pan) { return std::clamp(pan, AUDIO_PAN_LEFT, AUDIO_PAN_RIGHT); }
uint32_t step_of(int pitch) {
    return static_cast<uint32_t>(std::clamp(pitch, AUDIO_PITCH_MIN, AUDIO_PITCH_MAX)) << 8;
}

// The voice a live handle names, or null for a stale or invalid one.
Voice* voice_of(int32_t handle) {
    if (handle < 0) return nullptr;
    // The remainder gives the index: handle 83 looks at voice 3. An ended voice keeps its old
    // handle, so the samples are tested as well as the number.
    Voice& voice = voices[handle % AUDIO_VOICES];
    return voice.samples && voice.handle == handle ? &voice : nullptr;
}

// The voice a new playing takes: a free one, else the one-shot that started first, else the first
// looping one.
int voice_pick() {
    int oldest_once = -1, oldest_loop = -1;
    for (int i = 0; i < AUDIO_VOICES; ++i) {
        const Voice& voice = voices[i];
        if (!voice.samples) return i;
        // The reference picks which of the two candidates this voice competes for, so one
        // comparison serves both kinds.
        int& oldest = voice.loop ? oldest_loop : oldest_once;
        // Started counts up and may wrap: compare by difference.
        if (oldest < 0 || static_cast<int32_t>(voice.started - voices[oldest].started) < 0) oldest = i;
    }
    return oldest_once >= 0 ? oldest_once : oldest_loop;
}

// Add one voice's next frames into the accumulators; the voice frees itself at its end. Between
// two frames of the sound the sample lies on the straight line from one to the next (the frame
// after a loop's last is its first; after a one-shot's last, that last again).
void voice_mix(Voice& voice, int32_t* accumulator, int32_t frames, int32_t gain_left, int32_t gain_right) {
    const int channels = voice.channels;
    for (int32_t f = 0; f < frames && voice.samples; ++f) {
        const int16_t* sample = voice.samples + static_cast<int64_t>(voice.position) * channels;
        int32_t left = sample[0];
        int32_t right = channels == 2 ? sample[1] : left;
        if (voice.fraction) {
            const int32_t after = voice.position + 1 < voice.frames ? voice.position + 1 : voice.loop ? 0 : voice.position;
            const int16_t* next = voice.samples + static_cast<int64_t>(after) * channels;
            const int32_t part = static_cast<int32_t>(voice.fraction >> 1);  // 15 bits: the product fits
            left += ((next[0] - left) * part) >> 15;
            right += (((channels == 2 ? next[1] : next[0]) - right) * part) >> 15;
        }
        accumulator[2 * f] += (left * gain_left) >> 15;
        accumulator[2 * f + 1] += (right * gain_right) >> 15;
        const uint32_t advance = voice.fraction + voice.step;
        voice.fraction = advance & 0xFFFF;
        voice.position += static_cast<int32_t>(advance >> 16);
        if (voice.position >= voice.frames) {
            if (voice.loop) voice.position %= voice.frames;
            else voice.samples = nullptr;
        }
    }
}

}  // namespace

void audio_lock() { device_lock(); }
void audio_unlock() { device_unlock(); }

void audio_mix(int16_t* out, int32_t frames) {
    constexpr int32_t CHUNK = 256;
    int32_t accumulator[2 * CHUNK];
    const int master = master_muted ? 0 : master_volume;
    for (int32_t done = 0; done < frames; done += CHUNK) {
        const int32_t count = std::min(CHUNK, frames - done);
        std::memset(accumulator, 0, sizeof(int32_t) * 2 * count);
        for (Voice& voice : voices) {
            if (!voice.samples) continue;
            voice_mix(voice, accumulator, count, side_gain(voice.volume, master, PAN_GAIN[32 + voice.pan]),
                      side_gain(voice.volume, master, PAN_GAIN[32 - voice.pan]));
        }
        music_mix(accumulator, count, master);
        int16_t* target = out + 2 * done;
        for (int32_t i = 0; i < 2 * count; ++i)
            target[i] = static_cast<int16_t>(std::clamp(accumulator[i], -32768, 32767));
    }
}

// SDL counts bytes and the mixer frames of 4 bytes: 2,048 bytes are 512 frames.
void audio_callback(void*, uint8_t* stream, int len) {
    audio_mix(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(AUDIO_CHANNELS * sizeof(int16_t)));
}

void unheard_clock_start() {
    // Starting again while the clock runs must not move the reading, or the time since the last
    // catch-up would be lost.
    if (unheard) return;
    unheard = true;
    unheard_ms = clock_now();
    unheard_rest = 0;
}

void unheard_clock_stop() { unheard = false; }

// Mixes without the lock, because device.cpp runs this clock only while no callback is being fed.
void unheard_catch_up() {
    if (!unheard) return;
    const uint32_t now = clock_now();
    // The unsigned difference survives the tick counter's wrap, and 64 bits hold the product,
    // which passes 32 bits after about 195 seconds. One millisecond is 22,050 thousandths: 22
    // frames are mixed and 50 carried, so twenty such calls add up to 441 frames exactly.
    uint64_t due = static_cast<uint64_t>(now - unheard_ms) * AUDIO_RATE + unheard_rest;
    unheard_ms = now;
    unheard_rest = static_cast<uint32_t>(due % 1000);
    due /= 1000;
    // A gap longer than any sound has ended every one-shot; the loops need not be walked further.
    if (due > static_cast<uint64_t>(AUDIO_SOUND_MAX_FRAMES)) due = AUDIO_SOUND_MAX_FRAMES;
    int16_t scratch[2 * 256];
    for (uint64_t done = 0; done < due; done += 256)
        audio_mix(scratch, static_cast<int32_t>(std::min<uint64_t>(256, due - done)));
}

int sound_slot_take(int16_t* samples, int32_t frames, int channels) {
    for (int i = 0; i < AUDIO_SOUND_COUNT; ++i) {
        // The lowest free slot wins, so a number released by sound_free may soon name another
        // sound.
        if (sounds[i].samples) continue;
        sounds[i] = {samples, frames, static_cast<uint8_t>(channels)};
        return i;
    }
    return -1;
}

int sound_from_pcm(const int16_t* samples, int32_t frames, int channels) {
    load_failure_clear();
    if (!samples || frames <= 0 || (channels != 1 && channels != 2)) {
        load_failure_set(LOAD_NO_SAMPLES);
        return -1;
    }
    if (frames > AUDIO_SOUND_MAX_FRAMES) {
        load_failure_set(LOAD_TOO_LARGE);
        return -1;
    }
    // With frames and channels checked above, this is at most 5,292,000 bytes and cannot overflow.
    const size_t bytes = sizeof(int16_t) * static_cast<size_t>(frames) * static_cast<size_t>(channels);
    auto* copy = static_cast<int16_t*>(std::malloc(bytes));
    if (!copy) {
        load_failure_set(LOAD_NO_MEMORY);
        return -1;
    }
    std::memcpy(copy, samples, bytes);
    const int sound = sound_slot_take(copy, frames, channels);
    if (sound < 0) {
        std::free(copy);
        load_failure_set(LOAD_NO_SOUND_SLOT);
    }
    return sound;
}

void sound_free(int sound) {
    if (sound < 0 || sound >= AUDIO_SOUND_COUNT || !sounds[sound].samples) return;
    unheard_catch_up();
    audio_lock();
    // An ended voice still carries its sound's number, so only voices with samples count.
    for (Voice& voice : voices)
        if (voice.samples && voice.sound == sound) voice.samples = nullptr;
    audio_unlock();
    std::free(sounds[sound].samples);
    // Emptying the slot makes it available again and turns a second sound_free of the number into
    // a no-op.
    sounds[sound] = {};
}

int32_t sound_frames(int sound) {
    if (sound < 0 || sound >= AUDIO_SOUND_COUNT) return 0;
    return sounds[sound].samples ? sounds[sound].frames : 0;
}

int32_t sound_play(int sound, int volume, int pan, bool loop) {
    if (sound < 0 || sound >= AUDIO_SOUND_COUNT || !sounds[sound].samples) return -1;
    unheard_catch_up();
    const Sound& held = sounds[sound];
    audio_lock();
    const int index = voice_pick();
    const uint32_t started = plays++;
    // A handle is the voice's index plus a multiple of AUDIO_VOICES that changes with every playing.
    const int32_t handle = static_cast<int32_t>((started % (INT32_MAX / AUDIO_VOICES)) * AUDIO_VOICES) + index;
    voices[index] = {held.samples, held.frames, 0, step_of(AUDIO_PITCH_UNITY), 0, handle, started,
                     static_cast<int16_t>(sound), held.channels, static_cast<uint8_t>(clamp_volume(volume)),
                     static_cast<int8_t>(clamp_pan(pan)), loop};
    audio_unlock();
    return handle;
}

void voice_stop(int32_t handle) {
    unheard_catch_up();
    audio_lock();
    if (Voice* voice = voice_of(handle)) voice->samples = nullptr;
    audio_unlock();
}

// Needs no catch-up, as every voice ends here anyway, and sound_play settles the elapsed time
// before it starts a new one.
void voice_stop_all() {
    audio_lock();
    for (Voice& voice : voices) voice.samples = nullptr;
    audio_unlock();
}

void voice_set_volume(int32_t handle, int volume) {
    unheard_catch_up();
    audio_lock();
    if (Voice* voice = voice_of(handle)) voice->volume = static_cast<uint8_t>(clamp_volume(volume));
    audio_unlock();
}

void voice_set_pan(int32_t handle, int pan) {
    unheard_catch_up();
    audio_lock();
    if (Voice* voice = voice_of(handle)) voice->pan = static_cast<int8_t>(clamp_pan(pan));
    audio_unlock();
}

void voice_set_pitch(int32_t handle, int pitch) {
    unheard_catch_up();
    audio_lock();
    if (Voice* voice = voice_of(handle)) voice->step = step_of(pitch);
    audio_unlock();
}

bool voice_playing(int32_t handle) {
    // Without this, a one-shot whose time has passed unheard would still be reported as playing.
    unheard_catch_up();
    audio_lock();
    const bool playing = voice_of(handle) != nullptr;
    audio_unlock();
    return playing;
}

int audio_voices_in_use() {
    unheard_catch_up();
    audio_lock();
    int count = 0;
    for (const Voice& voice : voices) count += voice.samples ? 1 : 0;
    audio_unlock();
    return count;
}

void audio_set_volume(int volume) {
    unheard_catch_up();
    audio_lock();
    master_volume = clamp_volume(volume);
    audio_unlock();
}

// Read without the lock, since only the game thread writes it.
int audio_volume() { return master_volume; }

void audio_set_muted(bool muted) {
    unheard_catch_up();
    audio_lock();
    master_muted = muted;
    audio_unlock();
}

bool audio_muted() { return master_muted; }

void audio_close_all() {
    music_reset();
    voice_stop_all();
    for (int i = 0; i < AUDIO_SOUND_COUNT; ++i) sound_free(i);
    audio_lock();
    master_volume = AUDIO_VOLUME_MAX;
    master_muted = false;
    // The play counter runs on, so a handle from before names no voice of a later playing.
    audio_unlock();
}

void mixer_reset() {
    audio_close();
    unheard_clock_stop();  // before the sounds go, so freeing them mixes nothing unheard
    unheard_ms = 0;
    unheard_rest = 0;
    audio_close_all();
    audio_lock();
    plays = 0;
    audio_unlock();
}

}  // namespace handheld
