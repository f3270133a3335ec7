// assets.h: the pictures and sounds stored in the program.
//
// Every file under assets/ that the game shows, and every sound under
// assets/sounds/ that it plays, is turned into a constant byte array by the
// build; this header names them. The program reads no file at run time:
// loaders take these bytes and their sizes.
//
// The sounds are WAV files (RIFF/WAVE, PCM, 16-bit signed little-endian,
// mono, 22,050 Hz, the canonical 44-byte header) synthesised by
// tools/soundgen; each peaks at or below -3 dBFS (|sample| <= 23,197), and
// the tap, the flight and three wave notes summed at full volume stay below
// full scale.
#pragma once

#include <cstdint>

#include <handheld/image/image.h>

namespace virusflood {

using namespace handheld;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------
// A file's bytes and their count. The array behind data holds a few zero
// bytes past size, so a decoder that reads slightly ahead stays inside it.
struct EmbeddedAsset {
    const uint8_t* data;
    uint32_t size;
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern const EmbeddedAsset ASSET_BUTTON[7];         // button_0.gif .. button_6.gif: 50 x 150, three 50 x 50 frames
extern const EmbeddedAsset ASSET_CELLS;             // cells.gif: 16 x 165, fifteen 16 x 11 frames
extern const EmbeddedAsset ASSET_BUTTON_MARKED[7];  // button_marked_0.gif ..: the buttons with their colour's mark
extern const EmbeddedAsset ASSET_CELLS_MARKED;      // cells_marked.gif: the cells with their colour's mark
extern const EmbeddedAsset ASSET_MARKS_SWITCH;      // marks_switch.gif: 16 x 32, marks hidden and shown
extern const EmbeddedAsset ASSET_CURSOR;            // cursor.gif: 56 x 112, two 56 x 56 frames
extern const EmbeddedAsset ASSET_PUPILS;            // pupils.gif: 9 x 36, nine 9 x 4 frames
extern const EmbeddedAsset ASSET_CREATURES;         // creatures.gif: 24 x 168, seven 24 x 24 frames
extern const EmbeddedAsset ASSET_DIGITS;            // digits.gif: 10 x 160, ten 10 x 16 frames
extern const EmbeddedAsset ASSET_MOVES_LEFT;        // moves_left.gif: 118 x 32
extern const EmbeddedAsset ASSET_PLAY_AGAIN;        // play_again.gif: 116 x 27
extern const EmbeddedAsset ASSET_CONTINUE;          // continue.gif: 112 x 27
extern const EmbeddedAsset ASSET_SPEAKER;           // speaker.gif: 18 x 36, sound on and muted
extern const EmbeddedAsset ASSET_MUSIC_SWITCH;      // music_switch.gif: 16 x 32, music on and off
extern const EmbeddedAsset ASSET_WON;               // won.gif: 240 x 160
extern const EmbeddedAsset ASSET_GAME_OVER;         // game_over.gif: 240 x 160
extern const EmbeddedAsset ASSET_TOP_BACKGROUND;    // top_background.jpg: 240 x 160
extern const EmbeddedAsset ASSET_BOTTOM_BACKGROUND; // bottom_background.jpg: 240 x 160
extern const EmbeddedAsset ASSET_ICON;              // icon_64.png: 64 x 64, the window's icon

extern const EmbeddedAsset ASSET_SOUND_TAP;         // sounds/tap.wav: a tap on a colour button, 58 ms
extern const EmbeddedAsset ASSET_SOUND_FLIGHT;      // sounds/flight.wav: the creature's flight, 330 ms
extern const EmbeddedAsset ASSET_SOUND_WAVE[16];    // sounds/wave_00.wav .. wave_15.wav: 150 ms notes rising up a
                                                    // scale; ring r of the flood plays note min(r, 15)
extern const EmbeddedAsset ASSET_SOUND_WON;         // sounds/won.wav: the won jingle, 1.59 s
extern const EmbeddedAsset ASSET_SOUND_GAME_OVER;   // sounds/game_over.wav: the game-over fall, 1.3 s
extern const EmbeddedAsset ASSET_SOUND_TICK;        // sounds/tick.wav: a letter of the rules typing out, 22 ms
extern const EmbeddedAsset ASSET_TUNE_RULES;        // sounds/tune_rules.ogg: the rules screen's tune, a 21.8 s loop
extern const EmbeddedAsset ASSET_TUNE_PLAY;         // sounds/tune_play.ogg: the play screen's tune, a 16 s loop

// The close button strip: IMAGE_RGB565, not opaque, 16 x 64, four 16 x 16 frames.
extern const Image CloseButtonImage;

}  // namespace virusflood
