// console.h: the character console and its formatted print.
//
// The console is a tile-map layer over the whole 240 x 320 screen with one
// character tile per cell (40 x 53 cells with the built-in 6 x 6 tiles).
// console_print turns characters into cells; nothing is drawn at print time,
// the tile-map renderer draws the cells with the rest of the frame. While no
// console has been set up (console_layer is NO_CONSOLE) console_print does
// nothing and reads none of its arguments.
//
// The frame rate shows from the start: show_fps (platform/frame.h) starts at
// 1, and while it is 1 every frame_sync prints the measured frame rate and two
// spaces at cell (0, 0) of the console ("40  "), over whatever a game printed
// there. Nothing shows until a console is set up (console_init or
// console_create); a game that wants the console without the figure sets
// show_fps = 0.
//
// Bounds: every cell written lies inside the first console_columns x
// console_rows cells of console_cells, and never past its CONSOLE_CELL_COUNT
// cells, whatever the format or the position; output past the last cell is
// dropped. The console cells and palettes are static; assets are constant
// data and never freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include <handheld/render/tilemap.h>

namespace handheld {

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

// Make layer `index` the console from the built-in asset and give it the 16
// console palettes.
void console_init(int index);
// Make layer `index` the console from a tile-map asset: the asset's cell table
// becomes the character map, the layer draws the console cells over the whole
// screen, the cells the previous console used are emptied, the colour is 0.
void console_create(int index, const TileMapAsset* asset);
// Empty every cell of the console.
void console_clear();
// How many cells of console_cells the current console covers: console_columns
// x console_rows, at most CONSOLE_CELL_COUNT.
int console_cell_limit();
// Give layer `index` the 16 console palettes, ink in CONSOLE_COLOURS; colour 0.
void console_set_colours(int index);

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

// Print at cell (x, y). Directives, each taking the next argument if any:
//   %s          a 0-terminated string (null prints nothing)
//   %d          a signed 32-bit decimal; %x an unsigned 32-bit value in upper-
//               case hex without leading zeros (0 prints nothing)
//   %fN         a double with N fraction digits, cut rather than rounded; NaN
//               prints "nan", infinities and integer parts of 2^64 or more
//               print "inf" or "-inf" (no fraction)
//   %PWd        a decimal filled with character P up to W digits (W a digit
//               character, P and W not spaces); the sign follows the fill
//   %cN         (no argument) colour N for the rest of this call
//   anything else prints the "%" and goes on with the next character
// A newline or the two characters "/n" move to column x of the row below the
// rows used so far. Text past the last column runs on into the next rows.
// The colour in force at the start is restored at the end.
void console_print(uint16_t x, uint16_t y, const char* format, ...);

// Turn UTF-8 text (a file name, say) into the console's codes for %s, one
// code per character: printable ASCII stays as it is; a character from U+00A0
// to U+00FF that the character table has a cell for becomes its Latin-1 code;
// every other character, every control character and every malformed or
// cut-short sequence becomes one CONSOLE_STAND_IN, a hollow box in the
// built-in tiles. Reads utf8 only up to its terminator (null reads as "");
// writes at most out_size bytes, the terminator included, so strlen(utf8) + 1
// is always enough. Returns the codes written, the terminator not counted.
size_t console_decode_utf8(const char* utf8, char* out, size_t out_size);

// ---------------------------------------------------------------------------
// Records, constants and state
// ---------------------------------------------------------------------------
constexpr uint8_t NO_CONSOLE = 0xFF;
constexpr int CONSOLE_CELL_COUNT = 4096;
constexpr int CONSOLE_PALETTE_COUNT = 16;
constexpr int CONSOLE_CHARMAP_SIZE = 288;  // cell value per character code
constexpr int CONSOLE_TILE_SIZE = 6;
constexpr int CONSOLE_TILE_COUNT = 89;
constexpr uint8_t CONSOLE_STAND_IN = 127;  // the code shown for a character without a tile
constexpr int CONSOLE_TILE_BYTES = CONSOLE_TILE_COUNT * (CONSOLE_TILE_SIZE * CONSOLE_TILE_SIZE + 1);

// Ink of console palettes 0-15: white, red, green, blue, magenta, cyan,
// yellow, light grey, grey, then seven black.
extern const uint16_t CONSOLE_COLOURS[CONSOLE_PALETTE_COUNT];
// The built-in console: 89 tiles of 6 x 6 (one ink, index 1), the 288-entry
// character table and its own 16-entry palette.
extern const TileMapAsset CONSOLE_ASSET;
extern const uint8_t console_tiles[CONSOLE_TILE_BYTES];  // generated from assets/console/

extern uint8_t console_layer;             // layer index of the console, NO_CONSOLE while there is none
extern const uint32_t* console_charmap;   // cell value per character code
extern uint16_t console_columns, console_rows;
extern uint8_t console_colour;            // palette placed in bits 27-31 of every cell printed
extern uint32_t console_cells[CONSOLE_CELL_COUNT];
extern uint16_t console_palettes[CONSOLE_PALETTE_COUNT][16];

}  // namespace handheld
