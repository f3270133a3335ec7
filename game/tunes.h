// tunes.h: the game's music and its switch.
//
// Two looping tunes, embedded in the program as Ogg Vorbis (synthesised by
// tools/soundgen): a calm one under the rules screen and a brisker one under
// play. Each starts from its top with a short fade in when its screen comes
// up, plays on across boards, and fades out when a board ends (the won and
// game-over jingles play alone). The music plays at tunes_volume() under the
// master volume, so M and the speaker silence it with everything else.
//
// The switch: a tap on the music switch in the bottom left corner turns the
// music off (it stops) or on (the current screen's tune starts again); the
// switch shows dark or faint notes. A tap on it counts for nothing else. The
// music starts on at TUNES_VOLUME_START. tunes_on / tunes_set_on and
// tunes_volume / tunes_set_volume are the settings a saved record can read
// and put back; both take effect at once.
#pragma once

#include <cstdint>

namespace virusflood {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
enum Tune : uint8_t { TUNE_NONE, TUNE_RULES, TUNE_PLAY };

constexpr int SPR_MUSIC_SWITCH = 12;
constexpr int16_t MUSIC_SWITCH_X = 10, MUSIC_SWITCH_Y = 313;  // the bottom left corner, clear of every button
constexpr int16_t MUSIC_SWITCH_SIZE = 16;
constexpr int TUNES_VOLUME_START = 12;   // 0..32: well under the effects, which carry the play
constexpr int TUNE_FADE_IN_MS = 400;
constexpr int TUNE_FADE_OUT_MS = 600;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Load the switch's picture and create its sprite, showing the current setting (a second start in one
// process releases the first's picture). No tune plays until tune_cue.
void tunes_start();
// The screen's tune: start it from its top (unless it plays already) while the music is on.
void tune_cue(Tune tune);
// Fade the tune that plays out; the next tune_cue starts one afresh.
void tune_fade();
// The tune the music voice plays now (TUNE_NONE while the music is off, fading out or broken).
Tune tune_playing();
// A tap on the switch in this frame: turn the music off or on.
void tunes_controls();
// True when this frame's stylus press landed on a visible pixel of the music switch.
bool music_switch_tapped();
// The settings: music on or off, and its volume 0..32 (clamped).
bool tunes_on();
void tunes_set_on(bool on);
int tunes_volume();
void tunes_set_volume(int volume);

}  // namespace virusflood
