// mixer_impl.h: the mixer's tables, shared by the sources of audio/ and the tests.
//
// The device's thread reads voices[] and master_gain() while it mixes; the game
// thread changes them only between audio_lock() and audio_unlock(). The sound
// table is the game thread's alone: a voice holds its own copy of the samples'
// address and length, so the mixer never looks at the table.
#pragma once

#include <cstdint>

namespace handheld {

// A sound the engine holds: its samples (frames * channels, interleaved) in a heap block of its own.
struct Sound {
    int16_t* samples;  // null when the slot is free
    int32_t frames;
    uint8_t channels;  // 1 or 2
};

// One voice: the sound it plays (copied in at sound_play), where it is and how it sounds.
struct Voice {
    const int16_t* samples;  // null when the voice is free
    int32_t frames;
    int32_t position;  // the frame at or just before the next one to mix
    uint32_t step;     // frames advanced per output frame, 16.16 fixed point (65,536 plays at its rate)
    uint32_t fraction; // how far past position the next output frame lies, 0..65,535
    int32_t handle;    // what sound_play returned for this playing
    uint32_t started;  // the play counter when it started, for stealing
    int16_t sound;     // the sound's number, so sound_free can find its voices
    uint8_t channels;
    uint8_t volume;    // 0..32
    int8_t pan;        // -32..32
    bool loop;
};

extern Sound sounds[];  // AUDIO_SOUND_COUNT
extern Voice voices[];  // AUDIO_VOICES

// The constant-power pan law: the gain of the left side at pan p is PAN_GAIN[32 + p], of the right
// side PAN_GAIN[32 - p], 32,768 being full: cos and sin of a quarter turn split in 64 steps, so both
// sides together always carry the same power and the centre plays each side at -3 dB (23,170).
extern const uint16_t PAN_GAIN[];  // 2 * AUDIO_PAN_RIGHT + 1 entries
// A side's gain for one voice, 32,768 at volume 32, master 32 and that side full: the product of
// the three in 15 bits, so a sample times it, shifted down by 15, never leaves 32 bits.
int32_t side_gain(int volume, int master, int pan_gain);

// The device's lock around the game thread's changes to the tables (device_lock).
void audio_lock();
void audio_unlock();
// Publish a new sound in a free slot; its number, or -1 when the table is full (the caller frees).
int sound_slot_take(int16_t* samples, int32_t frames, int channels);
// The device callback: len bytes of 16-bit stereo into stream.
void audio_callback(void* userdata, uint8_t* stream, int len);

// The unheard clock: while no device feeds the mix after audio_open was called (none was found, the
// one open was closed, or the page still waits for its first tap), the voices keep their time by the
// frame loop's clock (frame_seams.get_ticks, the device's device_ticks by default), so a sound ends when it
// would have been heard ending. Start counts from now; stop freezes the voices again (the device
// feeds them, or a test drives audio_mix itself).
void unheard_clock_start();
void unheard_clock_stop();
// Mix, unheard, the frames the clock says are due since the last call; nothing while it is stopped.
void unheard_catch_up();

// The mixer as a fresh process has it, for the tests' reset: the device closed, no voice, no sound,
// master volume 32, not muted, the unheard clock stopped at 0 and the play counter at 0 (so handles
// count from the start again).
void mixer_reset();

}  // namespace handheld
