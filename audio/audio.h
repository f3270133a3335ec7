// audio.h: sound effects, mixed by the engine and played through the sound device.
//
// The engine mixes up to AUDIO_VOICES sounds at once into one fixed format:
// 16-bit signed samples, stereo, AUDIO_RATE (22,050) frames a second. That rate
// is enough for the short synthesised effects a handheld game plays (nothing of
// them lies above 10 kHz), halves the mixing work and the sounds' memory
// against 44,100, and every sound device and browser converts it for itself.
// A game opens the device once (audio_open), makes sounds from PCM it holds
// (sound_from_pcm) or from WAV bytes or files (sound_from_wav, sound_load_wav),
// and plays them on voices (sound_play), each with its own volume, pan and
// looping. A game that never calls audio_open is silent; every other call
// still works on the engine's tables, it is just not heard.
//
// Time without a device: once audio_open has been called, whenever no device
// feeds the mix (none was found, audio_close closed it, or the browser's page
// still waits for its first tap) the voices keep their time by the frame
// loop's clock (frame_seams.get_ticks): each voice call first mixes, unheard,
// the frames due since the last one. A sound then ends when it would have
// been heard ending, voice_playing and audio_voices_in_use say what a player
// would hear, and a page's sounds started before its first tap do not all
// start at once on it. Before any audio_open nothing but audio_mix moves the
// voices on.
//
// The mix (audio_mix, the body of the device's callback, run on the device's
// own thread): for every output frame, each playing voice adds its sample
// times its side's gain, shifted down by 15 bits, and the sum of all voices
// (and the music, audio/music.h) is clamped to -32,768..32,767. A side's gain
// is volume * master volume * the side's pan gain / 1,024 (so volume 32,
// master 32 and a side at full give the sample unchanged). Panning keeps the
// power constant: the left side's pan gain is 32,768 * cos(a), the right
// side's 32,768 * sin(a), a running from 0 at AUDIO_PAN_LEFT to a quarter
// turn at AUDIO_PAN_RIGHT in 64 steps (the table PAN_GAIN, audio/mixer_impl.h):
// at the centre each side plays at 23,170 / 32,768 (-3 dB), at AUDIO_PAN_LEFT
// the left at full and the right silent. A mono sound feeds both sides; a
// stereo one its own. Muting sets the master gain to 0 but the voices keep
// their time, so unmuting goes on where the sounds are. A voice plays its
// sound once and frees itself at the end, or loops until it is stopped.
//
// Pitch: a voice plays its sound at AUDIO_PITCH_UNITY (256) / 256 of its
// frames per output frame, from AUDIO_PITCH_MIN (two octaves down) to
// AUDIO_PITCH_MAX (two octaves up); between two frames of the sound the
// sample is read on the straight line from one to the next. At unity every
// frame is its sound's, unchanged.
//
// Voices: sound_play takes a free voice; when all AUDIO_VOICES are busy it
// steals the one-shot voice that started first, or, when every voice loops,
// the looping voice that started first. The handle it returns names that one
// playing: after the voice ends or is stolen the handle goes stale, and the
// voice_ calls do nothing with a stale handle (voice_playing says false).
//
// Threads: the game calls everything from its own thread. The mixer's tables
// are shared with the device's thread under the sound device's lock,
// held by the game thread only while it copies a voice record or a sound's
// entry in or out, never while it allocates, converts or frees: a call never
// keeps the mixer waiting longer than such a copy, and never stalls the frame
// loop for longer than one mix of a device buffer. A sound is freed only after
// every voice playing it has been stopped under the lock, so the device never
// reads freed memory.
//
// Bounds and failures: at most AUDIO_SOUND_COUNT sounds at once, each of at
// most AUDIO_SOUND_MAX_FRAMES frames, mono or stereo. The makers return -1
// when the table is full, the PCM is empty or too long, memory runs out or
// the WAV is refused, and load_failure_reason (base/load_failure.h) says why.
// WAV files: RIFF/WAVE, PCM, 8-bit unsigned or 16-bit signed, one or two
// channels, 1,000..192,000 frames a second (converted to AUDIO_RATE on load:
// a slower file by straight lines between its frames, a faster one through a
// low-pass that keeps what lies below 9.9 kHz and removes what lies above
// 11,025 Hz, which would otherwise fold back as a false tone);
// read only within the bytes given, and a chunk that states more bytes than
// the file holds is refused. Beside its samples a file may hold a megabyte of
// headers and other chunks, and the data chunk must start within that first
// megabyte: a longer file, or a data chunk of more frames than make one
// sound, is refused as too large, judged from the sizes alone before any
// sample is read. Volumes and pans beyond their range are clamped.
//
// Ownership: a sound's samples are the engine's (copied in), released with
// sound_free (which stops its voices) or audio_close_all.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int AUDIO_RATE = 22050;            // frames a second of every mix and every sound
constexpr int AUDIO_CHANNELS = 2;            // the mix is stereo, interleaved left then right
constexpr int AUDIO_VOICES = 8;              // sounds playing at once
constexpr int AUDIO_SOUND_COUNT = 64;        // sounds held at once
constexpr int32_t AUDIO_SOUND_MAX_FRAMES = 60 * AUDIO_RATE;  // one minute
constexpr int AUDIO_VOLUME_MAX = 32;         // volumes run 0..32, like the engine's alpha
constexpr int AUDIO_PAN_LEFT = -32;
constexpr int AUDIO_PAN_CENTRE = 0;
constexpr int AUDIO_PAN_RIGHT = 32;
constexpr int AUDIO_PITCH_UNITY = 256;  // a voice's pitch: its sound at its own rate
constexpr int AUDIO_PITCH_MIN = AUDIO_PITCH_UNITY / 4;
constexpr int AUDIO_PITCH_MAX = AUDIO_PITCH_UNITY * 4;
inline constexpr char LOAD_NOT_A_WAV[] = "not a WAV sound the mixer reads";
inline constexpr char LOAD_NO_SOUND_SLOT[] = "no free sound slot";
inline constexpr char LOAD_NO_SAMPLES[] = "no samples given";

// ---------------------------------------------------------------------------
// Calls: the device
// ---------------------------------------------------------------------------

// Open the sound device and start mixing into it; true when it plays. Without a device (or when it
// cannot be opened) false, nothing printed, and the game runs silent. Opening twice keeps the first.
// In the browser, where a page's sound may start only from a person's tap or key, true also while
// the device waits for the page's first one: it opens inside that gesture's handler.
bool audio_open();
// Stop mixing and close the device; sounds and voices stay, keeping their time unheard (a later
// audio_open goes on with them).
void audio_close();
// True while the device is open and being fed (in the browser, or waits for the first gesture).
bool audio_device_open();

// ---------------------------------------------------------------------------
// Calls: sounds
// ---------------------------------------------------------------------------

// A new sound of frames frames of channels (1 or 2) interleaved samples at AUDIO_RATE, copied; its
// number, or -1.
int sound_from_pcm(const int16_t* samples, int32_t frames, int channels);
// A new sound from the size bytes of a WAV file at data; its number, or -1.
int sound_from_wav(const uint8_t* data, uint32_t size);
// A new sound from the WAV file at path (a regular file: its size and first megabyte judged, then
// only its samples read); its number, or -1.
int sound_load_wav(const char* path);
// Stop every voice playing the sound, then release it; nothing for a number that holds no sound.
void sound_free(int sound);
// The sound's length in frames; 0 for a number that holds no sound.
int32_t sound_frames(int sound);

// ---------------------------------------------------------------------------
// Calls: voices
// ---------------------------------------------------------------------------

// Play the sound on a voice at volume 0..32 and pan -32..32, once or looping; the voice's handle, or
// -1 for a number that holds no sound.
int32_t sound_play(int sound, int volume, int pan, bool loop);
// Stop the voice now.
void voice_stop(int32_t voice);
// Stop every voice.
void voice_stop_all();
// Change a playing voice's volume (0..32) or pan (-32..32) from its next frame on.
void voice_set_volume(int32_t voice, int volume);
void voice_set_pan(int32_t voice, int pan);
// Change a playing voice's pitch (AUDIO_PITCH_MIN..AUDIO_PITCH_MAX, clamped) from its next frame on:
// 512 plays it an octave up and in half the time.
void voice_set_pitch(int32_t voice, int pitch);
// True while the handle's voice plays.
bool voice_playing(int32_t voice);
// How many voices play now.
int audio_voices_in_use();

// ---------------------------------------------------------------------------
// Calls: the master
// ---------------------------------------------------------------------------

// The volume every voice is multiplied by, 0..32 (32 at start).
void audio_set_volume(int volume);
int audio_volume();
// Mute or unmute everything; the voices go on playing unheard.
void audio_set_muted(bool muted);
bool audio_muted();
// Close the music (audio/music.h), stop every voice and release every sound; master volume 32, not muted. The device stays as it is, and
// every handle returned before stays stale.
void audio_close_all();

// Mix frames stereo frames into out (2 * frames samples) and advance every voice: what the device's
// callback does. A game does not call it; a test or a program that renders sound itself may.
void audio_mix(int16_t* out, int32_t frames);

}  // namespace handheld
