// music.h: one piece of music, streamed from Ogg Vorbis beside the effects.
//
// The music plays on a voice of its own beside the AUDIO_VOICES effect voices
// (audio/audio.h), through the same mix and master volume: M's mute silences
// it with everything else. It is never decoded whole: the mix decodes it a
// few thousand frames ahead into a ring of MUSIC_RING_FRAMES frames, so a
// tune of any length costs the same memory. A game opens a tune (music_open
// from bytes it holds, or music_load from a file), plays it once or looping
// from a loop point, fades it in and out, pauses it and sets its volume.
//
// The decoder gets one block of MUSIC_DECODER_BYTES at music_open and takes
// all its memory from it: nothing is allocated while the music plays, so the
// decoding may run in the device's callback, on the device's own thread,
// under the device's lock like the rest of the mix. Time without a device
// runs as for the voices: the music keeps its time by the frame loop's clock.
//
// Streams: Ogg Vorbis, one or two channels, 8,000..48,000 frames a second. A
// stream at the mixer's rate is read frame by frame; a slower one by straight
// lines between its frames, a faster one through the same low-pass as a WAV
// file's (nothing above 11,025 Hz folds back). A mono stream plays at the
// centre (each side at -3 dB, as a voice panned there); a stereo one feeds
// each side its own channel at full.
//
// Bounds and failures: music_open reads only the size bytes it is given;
// music_load refuses a file larger than MUSIC_FILE_MAX from its size alone
// and reads no more than that. A stream whose headers need more than the
// decoder's block is refused as too large. The makers return false, with
// load_failure_reason (base/load_failure.h) saying why, and leave no music
// open. A stream that ends early or breaks while it plays goes silent from
// there and music_playing says false; the game goes on.
//
// Ownership: music_open reads the caller's bytes while the music is open
// (they must stay as they are until music_close or the next open);
// music_load's copy of the file is the engine's, released by music_close,
// the next open or audio_close_all.
#pragma once

#include <cstdint>

namespace handheld {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr uint32_t MUSIC_FILE_MAX = 16u << 20;         // bytes music_load reads at most
constexpr int32_t MUSIC_DECODER_BYTES = 256 * 1024;    // the decoder's whole memory
constexpr int32_t MUSIC_RING_FRAMES = 4096;            // decoded frames held ahead and behind
constexpr int32_t MUSIC_RATE_MIN = 8000;
constexpr int32_t MUSIC_RATE_MAX = 48000;
constexpr int32_t MUSIC_ONCE = -1;                     // music_play's loop point for no loop
inline constexpr char LOAD_NOT_AN_OGG[] = "not an Ogg Vorbis stream the music reads";

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Open the Ogg Vorbis stream of size bytes at data (the caller's: see Ownership), stopped; true when
// it can play. Any music open before is closed first.
bool music_open(const uint8_t* data, uint32_t size);
// Open the Ogg Vorbis file at path (a regular file of at most MUSIC_FILE_MAX bytes, read whole).
bool music_load(const char* path);
// Close the music: silent, its memory released; nothing when none is open.
void music_close();

// Play the open music from its start, rising from silence to its volume over fade_in_ms (0: at once).
// At its end it goes on from frame loop_from of the stream (0: from the start) or, given MUSIC_ONCE
// or a frame beyond its end, stops there. Nothing when no music is open.
void music_play(int32_t loop_from, int fade_in_ms);
// Fall to silence over ms milliseconds (0: at once), then stop.
void music_fade_out(int ms);
// Stop now; a later music_play starts again from the start.
void music_stop();
// Hold the music where it is, silent, or let it go on from there.
void music_set_paused(bool paused);
bool music_paused();
// The music's own volume, 0..32 (32 at start), under the master volume.
void music_set_volume(int volume);
int music_volume();
// True from music_play until the music stops (its end without a loop, a fade-out's end, music_stop, a
// broken stream); a paused music still plays.
bool music_playing();
// The stream frame the music has reached (counting on across loops: frames of the stream played
// since music_play), for a game that times things to it.
int64_t music_frames_played();
// The open stream's rate in frames a second, and its channels; 0 when none is open.
int32_t music_rate();
int music_channels();

}  // namespace handheld
