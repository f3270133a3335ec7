// board.h: the flood board, its neighbour rule, the deal and the move.
//
// The board is a staggered grid of 352 viruses, 22 columns of 16 cells, the
// odd columns lying half a cell lower. One activated region grows from the
// bottom-left cell: a move gives the whole region a new colour, and every
// unactivated virus of that colour touching the region joins it, repeatedly.
// The recolour then spreads on screen as a wave, one ring per frame. The
// board owns the cell and pupil sprites and drives the colour-button
// highlight while its animations run.
#pragma once

#include <cstdint>

namespace virusflood {

// ---------------------------------------------------------------------------
// Types and constants
// ---------------------------------------------------------------------------
constexpr int BOARD_COLUMNS = 22;
constexpr int BOARD_ROWS = 16;
constexpr int CELL_COUNT = BOARD_COLUMNS * BOARD_ROWS;  // 352
constexpr int16_t START_CELL = 15;                      // column 0, row 15: the bottom-left cell
constexpr uint8_t ACTIVATED = 0x80;                     // cell_colour bit: the cell is in the region
constexpr uint8_t COLOUR_MASK = 7;
constexpr int COLOUR_COUNT = 7;                         // yellow, orange, red, pink, purple, blue, green
constexpr int NEIGHBOUR_MAX = 6;

constexpr int SPR_CELL_BASE = 200;    // cell i is sprite 200 + i
constexpr int SPR_PUPILS_BASE = 600;  // its pupils are sprite 600 + i
constexpr int16_t CELL_FRAME_WIDTH = 16, CELL_FRAME_HEIGHT = 11;
constexpr int16_t PUPILS_FRAME_WIDTH = 9, PUPILS_FRAME_HEIGHT = 4;
constexpr int16_t CELL_DEPTH = 3;

struct Board {
    uint8_t cell_colour[CELL_COUNT];    // bits 0-2 colour, bit 7 ACTIVATED
    uint8_t current_colour;             // colour of the region; bit 7 set while a wave runs
    int16_t activated_count;            // 1..352
    int16_t activated_list[CELL_COUNT]; // the region in joining order; entry 0 is START_CELL
    int16_t wave_queue[CELL_COUNT];     // cells in the order the recolour wave reaches them
    uint8_t wave_visited[CELL_COUNT];   // 1 = already in wave_queue
    int16_t wave_length;                // entries used in wave_queue
};

// The neighbours of one cell in the fixed examination order: above, below,
// left column upper and lower, right column upper and lower.
struct CellNeighbours {
    uint8_t count;
    int16_t cells[NEIGHBOUR_MAX];
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern Board board;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Index of the cell at column c, row r.
constexpr int16_t cell_index(int column, int row) { return static_cast<int16_t>(column * BOARD_ROWS + row); }
// The neighbours of a cell, in examination order.
const CellNeighbours& cell_neighbours(int16_t cell);
// Screen centre of a cell sprite.
constexpr int16_t cell_centre_x(int column) { return static_cast<int16_t>(15 + 10 * column); }
constexpr int16_t cell_centre_y(int column, int row) {
    return static_cast<int16_t>(7 + 10 * row + ((column & 1) ? 5 : 0));
}

// Deal a new random board, absorb from the start cell and fade it in over 17 frames.
void board_deal();
// Show a kept board instead of dealing one: cell_colour as given (the
// region's cells carry ACTIVATED and the region's colour, joined to the start
// cell), the region's colour, and the same fade-in as a deal. A cell flagged
// but not joined to the start cell in that colour is shown unflooded.
void board_resume(const uint8_t* cells, uint8_t colour);
// One move: recolour the region, absorb, and show the recolour wave ring by
// ring; heard: each ring plays its note as it lands (game/sound.h).
void board_apply_colour(uint8_t colour, bool heard = false);
// Recolour the region and absorb through it, without touching any sprite.
void board_recolour(uint8_t colour);
// Make the start cell the region's one activated cell, as every board begins
// (the cells' colours as dealt; nothing is absorbed yet).
void board_take_start();
// Activate the unactivated neighbours of `cell` whose colour is current_colour.
void board_absorb(int16_t cell);
// Set a cell's sprites from a cell_colour value.
void cell_show(int16_t cell, uint8_t value);
// One fade step of the seven colour buttons: dim the chosen one, brighten the rest (-1 = none).
void button_highlight(int8_t chosen);
// Alpha on every cell and pupil sprite.
void board_set_alpha(int16_t a);
// Hide every pupil sprite.
void board_hide_pupils();
// True when every cell is activated.
inline bool board_full() { return board.activated_count == CELL_COUNT; }

}  // namespace virusflood
