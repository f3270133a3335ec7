// sound.h: what the game plays, and its sound switch.
//
// sound_start opens the sound device and makes the game's sounds from the
// WAV files embedded in the program. Without a device (or under SDL's dummy
// driver) the game runs silent and says nothing; a sound that cannot be made
// stays silent, the rest still play. Every sound the game starts goes
// through sound_seams.play (the engine's sound_play unless a test puts its
// own recorder there), at the volume and pan of its cue.
//
// Cues: the tap when a colour button, CONTINUE or PLAY AGAIN is pressed, the
// flight while the creature carries a move to the board (panned along with
// the creature), one soft note per ring of the recolour wave as the ring
// lands (note min(ring, 15), so a big flood runs up the scale, panned a
// little towards the ring's side of the board), the won jingle, the
// game-over fall and a light tick for every third letter of the rules as
// they type out (at most one a frame). Volumes are chosen so that a tap,
// the flight and a run of notes together stay well inside the mix's range.
//
// The switch: M, or a tap on the speaker at the bottom right corner, mutes
// or unmutes everything (the engine's master mute), on every screen; the
// speaker shows its waves or a red cross. A tap on the speaker counts for
// nothing else. The mute is kept between runs (game/keep.h): the first run
// starts heard, every later one as the one before left it.
#pragma once

#include <cstdint>

namespace virusflood {

struct EmbeddedAsset;

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int WAVE_NOTES = 16;
enum Cue : uint8_t {
    CUE_TAP,
    CUE_FLIGHT,
    CUE_WON,
    CUE_GAME_OVER,
    CUE_TICK,
    CUE_WAVE_FIRST,  // CUE_WAVE_FIRST + n: wave note n, 0..15
    CUE_COUNT = CUE_WAVE_FIRST + WAVE_NOTES
};

constexpr int SPR_SPEAKER = 9;
constexpr int16_t SPEAKER_X = 230, SPEAKER_Y = 310;  // the bottom right corner, clear of every button
constexpr int16_t SPEAKER_SIZE = 18;

// ---------------------------------------------------------------------------
// Types and globals
// ---------------------------------------------------------------------------
// How the game starts a sound: play(sound, volume, pan, loop) returns the voice's handle or -1.
// A null member means the engine's sound_play.
struct SoundSeams {
    int32_t (*play)(int sound, int volume, int pan, bool loop);
};
extern SoundSeams sound_seams;

// The engine's sound number of each cue, -1 for a cue whose sound could not be made.
extern int cue_sounds[CUE_COUNT];

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Open the device, make the cues' sounds (releasing the ones an earlier start in this process made)
// and create the speaker sprite, showing the current mute state.
void sound_start();
// The WAV file a cue's sound is made from, and the volume (0..32) it plays at.
const EmbeddedAsset& cue_asset(Cue cue);
int cue_volume(Cue cue);
// Play a cue at its own volume with the pan -32..32; the voice's handle, or -1.
int32_t cue_play(Cue cue, int pan);
// The pan of a screen column: -16 at the left edge, 16 at the right.
int pan_of_x(int x);
// The note for ring `ring` of a wave (0 = the start cell) whose cells lie around column x.
void wave_note_play(int ring, int x);
// M or a tap on the speaker in this frame: flip the mute and the speaker's picture.
void sound_controls();
// True when this frame's stylus press landed on the speaker.
bool speaker_tapped();

}  // namespace virusflood
