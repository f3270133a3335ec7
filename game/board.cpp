// board.cpp: board data, neighbour rule, deal, absorption and the recolour wave.
#include "game/board.h"

#include <array>
#include <cstdlib>

#include "game/game.h"
#include "game/marks.h"
#include "game/pictures.h"
#include "game/solver.h"
#include "game/sound.h"
#include <handheld/platform/frame.h>
#include <handheld/render/sprite.h>

namespace virusflood {

using namespace handheld;

// Holds the one board and everything that changes it. board_deal fills the cells and seeds the
// region with the start cell, then calls board_apply_colour, which each later move goes through as
// well. That calls board_recolour, which settles the new region in the data at once, and then
// walks the finished region outward from the start cell to update the sprites, one ring per frame.
// Bit 7 of current_colour tells the phases apart: clear while absorbing, so only unactivated cells
// match, and set during the wave, so only the region matches.
Board board;

namespace {

// Neighbours of cell i in examination order. Odd columns sit half a cell
// lower, so from an odd column the side neighbours are rows r and r + 1,
// from an even column rows r - 1 and r.
constexpr CellNeighbours neighbours_of(int i) {
    CellNeighbours n{};
    const int c = i / BOARD_ROWS, r = i % BOARD_ROWS;
    const bool odd = (c & 1) != 0;
    // Appends a cell number, so the order of the calls below is the examination order.
    auto add = [&n](int cell) { n.cells[n.count++] = static_cast<int16_t>(cell); };
    // Without the row tests the index would wrap into another column: cell 16, the top of column
    // 1, would get cell 15, the bottom of column 0. The start cell 15 ends up with three
    // neighbours: 14, 30 and 31.
    if (r > 0) add(i - 1);
    if (r < BOARD_ROWS - 1) add(i + 1);
    if (c > 0) {
        if (odd) add(i - 16);
        else if (r > 0) add(i - 17);
        if (odd) {
            if (r < BOARD_ROWS - 1) add(i - 15);
        } else {
            add(i - 16);
        }
    }
    if (c < BOARD_COLUMNS - 1) {
        if (odd) add(i + 16);
        else if (r > 0) add(i + 15);
        if (odd) {
            if (r < BOARD_ROWS - 1) add(i + 17);
        } else {
            add(i + 16);
        }
    }
    // Unused entries are not valid indices; loops must stop at count.
    for (int k = n.count; k < NEIGHBOUR_MAX; ++k) n.cells[k] = -1;
    return n;
}

constexpr std::array<CellNeighbours, CELL_COUNT> build_neighbours() {
    std::array<CellNeighbours, CELL_COUNT> table{};
    for (int i = 0; i < CELL_COUNT; ++i) table[i] = neighbours_of(i);
    return table;
}

// Computed at compile time, so it is ready before any code runs.
constexpr std::array<CellNeighbours, CELL_COUNT> NEIGHBOUR_TABLE = build_neighbours();

}  // namespace

// The index is not checked: cell must lie in 0..351.
const CellNeighbours& cell_neighbours(int16_t cell) { return NEIGHBOUR_TABLE[cell]; }

// current_colour must have bit 7 clear here. Setting the bit on joining means a cell is appended
// only once, which keeps activated_list within its 352 entries.
void board_absorb(int16_t cell) {
    const CellNeighbours& n = NEIGHBOUR_TABLE[cell];
    for (int k = 0; k < n.count; ++k) {
        const int16_t next = n.cells[k];
        // Activated cells carry bit 7, so only unactivated cells of the colour match.
        if (board.cell_colour[next] == board.current_colour) {
            board.cell_colour[next] |= ACTIVATED;
            board.activated_list[board.activated_count++] = next;
        }
    }
}

void board_recolour(uint8_t colour) {
    // colour must come without bit 7, since board_absorb compares against it directly.
    board.current_colour = colour;
    for (int k = 0; k < board.activated_count; ++k)
        board.cell_colour[board.activated_list[k]] = static_cast<uint8_t>(colour | ACTIVATED);
    // The list is its own queue: cells appended while walking are walked too,
    // so the region ends up holding everything connected through the colour.
    for (int k = 0; k < board.activated_count; ++k) board_absorb(board.activated_list[k]);
}

void board_take_start() {
    board.activated_count = 1;
    board.activated_list[0] = START_CELL;
    board.cell_colour[START_CELL] |= ACTIVATED;
}

void board_apply_colour(uint8_t colour, bool heard) {
    board_recolour(colour);

    for (uint8_t& v : board.wave_visited) v = 0;
    // The region's cells now all hold colour | ACTIVATED, so this value selects exactly them.
    board.current_colour |= ACTIVATED;
    board.wave_queue[0] = START_CELL;
    board.wave_visited[START_CELL] = 1;
    board.wave_length = 1;

    int16_t level_start = 0;
    for (int ring = 0;; ++ring) {
        // Entries from level_start up to here form the current ring; cells appended below belong
        // to the next one.
        const int16_t level_end = board.wave_length;
        int32_t x_sum = 0;
        for (int16_t k = level_start; k < level_end; ++k) {
            const int16_t cell = board.wave_queue[k];
            x_sum += cell_centre_x(cell / BOARD_ROWS);
            cell_show(cell, board.cell_colour[cell]);
            const CellNeighbours& n = NEIGHBOUR_TABLE[cell];
            for (int j = 0; j < n.count; ++j) {
                const int16_t next = n.cells[j];
                if (!board.wave_visited[next] && board.cell_colour[next] == board.current_colour) {
                    board.wave_visited[next] = 1;
                    board.wave_queue[board.wave_length++] = next;
                }
            }
        }
        // The note gets the ring's mean x. The divisor is never zero, because the loop returns as
        // soon as a ring adds no cells.
        if (heard) wave_note_play(ring, x_sum / (level_end - level_start));
        // With bit 7 left in, the cast would give a negative number that matches no button.
        button_highlight(static_cast<int8_t>(board.current_colour & COLOUR_MASK));
        if (close_requested()) {
            quit_requested = 1;
            return;  // current_colour keeps bit 7: the program ends
        }
        game_frame();
        if (board.wave_length == level_end) {
            board.current_colour &= COLOUR_MASK;
            return;
        }
        level_start = level_end;
    }
}

void cell_show(int16_t cell, uint8_t value) {
    if (value & ACTIVATED) {
        game_sprite(SPR_CELL_BASE + cell).frame = static_cast<int16_t>((value & 15) + 8);
        game_sprite(SPR_PUPILS_BASE + cell).active = !marks_shown;  // a marked cell's mark takes the eyes' place
    } else {
        game_sprite(SPR_CELL_BASE + cell).frame = static_cast<int16_t>(value + 1);
    }
}

void button_highlight(int8_t chosen) {
    for (int b = 0; b < COLOUR_COUNT; ++b) {
        Sprite& button = game_sprite(SPR_BUTTON_BASE + b);
        if (b == chosen) {
            // Alpha moves one step per call between 7 and 32, so a full fade takes 25 calls.
            if (button.alpha > 7) --button.alpha;
        } else if (button.alpha <= 31) {
            ++button.alpha;
        }
    }
}

void board_set_alpha(int16_t a) {
    for (int i = 0; i < CELL_COUNT; ++i) {
        game_sprite(SPR_CELL_BASE + i).alpha = a;
        game_sprite(SPR_PUPILS_BASE + i).alpha = a;
    }
}

void board_hide_pupils() {
    for (int i = 0; i < CELL_COUNT; ++i) game_sprite(SPR_PUPILS_BASE + i).active = 0;
}

namespace {

// The cell and pupil sprites of cell i, showing it asleep in its colour,
// unseen until the fade-in. One draw: the pupils' phase.
void cell_create(int c, int r, uint8_t colour) {
    const int16_t i = cell_index(c, r);
    sprite_create(SPR_CELL_BASE + i, marks_cell_picture(), CELL_FRAME_WIDTH, CELL_FRAME_HEIGHT, cell_centre_x(c),
                  cell_centre_y(c, r));
    Sprite& cell = game_sprite(SPR_CELL_BASE + i);
    cell.alpha = 0;
    cell.frame = static_cast<int16_t>(colour + 1);
    cell.depth = CELL_DEPTH;

    sprite_create(SPR_PUPILS_BASE + i, pictures.pupils, PUPILS_FRAME_WIDTH, PUPILS_FRAME_HEIGHT,
                  static_cast<int16_t>(cell_centre_x(c) - 1), static_cast<int16_t>(cell_centre_y(c, r) + 1));
    Sprite& pupils = game_sprite(SPR_PUPILS_BASE + i);
    pupils.active = 0;
    pupils.alpha = 0;
    const int16_t phase = static_cast<int16_t>(std::rand() % 5);
    if (sprites[SPR_PUPILS_BASE + i])
        sprite_set_animation(SPR_PUPILS_BASE + i, phase, static_cast<int16_t>(phase + 4), 4, 0, -1);
}

// Par is worked out while the board fades in over 17 frames and the buttons
// slide down into play.
void board_fade_in() {
    solver_start(board);
    for (int16_t a = 0; a <= 32; a += 2) {
        board_set_alpha(a);
        if (close_requested()) {
            quit_requested = 1;
            return;
        }
        button_highlight(static_cast<int8_t>(board.current_colour));
        // The buttons slide down from rest (246 / 266) into play (276 / 296).
        for (int b = 0; b < COLOUR_COUNT; ++b) {
            Sprite& button = game_sprite(SPR_BUTTON_BASE + b);
            if (button.y <= button_play_y(b) - 1) button.y = static_cast<int16_t>(button.y + 2);
        }
        Sprite& cont = game_sprite(SPR_CONTINUE);
        if (cont.alpha > 0) cont.alpha = static_cast<int16_t>(cont.alpha > 2 ? cont.alpha - 2 : 0);
        moves_panel_alpha(a);
        game_frame();
    }
    solver_finish_beam();  // par is known once the board can be played
}

}  // namespace

void board_deal() {
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            // Two draws per cell, in this order: the colour, then the pupils' phase.
            const uint8_t colour = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
            board.cell_colour[cell_index(c, r)] = colour;
            cell_create(c, r, colour);
        }
    }
    board_take_start();
    // Absorbs the start's neighbourhood and runs the wave while the board is still invisible.
    board_apply_colour(board.cell_colour[START_CELL] & COLOUR_MASK);
    board_fade_in();
}

void board_resume(const uint8_t* cells, uint8_t colour) {
    board.current_colour = colour;
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            const int16_t i = cell_index(c, r);
            board.cell_colour[i] = cells[i];
            cell_create(c, r, cells[i] & COLOUR_MASK);
        }
    }
    // The region in joining order, walked from the start cell through the flooded cells.
    std::array<uint8_t, CELL_COUNT> joined{};
    board.activated_count = 1;
    board.activated_list[0] = START_CELL;
    joined[START_CELL] = 1;
    for (int k = 0; k < board.activated_count; ++k) {
        const CellNeighbours& n = NEIGHBOUR_TABLE[board.activated_list[k]];
        for (int j = 0; j < n.count; ++j) {
            const int16_t next = n.cells[j];
            if (joined[next] || board.cell_colour[next] != (colour | ACTIVATED)) continue;
            joined[next] = 1;
            board.activated_list[board.activated_count++] = next;
        }
    }
    for (int16_t i = 0; i < CELL_COUNT; ++i) {
        if (!joined[i]) board.cell_colour[i] &= COLOUR_MASK;
        cell_show(i, board.cell_colour[i]);
    }
    board_fade_in();
}

}  // namespace virusflood
