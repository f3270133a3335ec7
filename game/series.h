// series.h: the figures of a series of boards and of the whole run.
//
// A series is the run of boards from the rules screen to the next loss. The
// game counts the boards it wins (in the series and in all) and, when it
// ends, keeps its length as the last series and, if longer, as the best one.
// The figures are kept between runs (game/keep.h). SeriesStats is one plain
// record of fixed-width fields, so it can be written out and read back as
// it is; nothing in it points elsewhere.
//
// series_text_* write at most SERIES_TEXT_SIZE bytes, the terminator
// included, into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace virusflood {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr size_t SERIES_TEXT_SIZE = 160;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct SeriesStats {
    uint32_t series_played;  // series finished
    uint8_t boards_won;      // boards won by the series in progress
    uint8_t last_series;     // boards won by the last finished series
    uint8_t best_series;     // most boards one series has won
    uint32_t boards_won_all; // boards won by every series
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------
extern SeriesStats series_stats;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// One more board won in the series in progress.
void series_board_won();
// The series in progress ended with a loss: it becomes the last series, and
// the best one when it is longer; the next series starts at 0.
void series_end();

// The won screen: "Moves used: 18 of 30", the board's par ("This board:
// par 17", left out when par < 0), the boards won, the next allowance.
void series_text_won(char* out, uint8_t moves_used, uint8_t allowance, uint8_t next_allowance, int16_t par);
// The game-over screen: the board's par ("This board: par 24", left out when
// par < 0), "It needs at least N moves" when needs_at_least > 0 (a
// proven bound above the moves it was dealt with; 0 = nothing claimed), then
// the series just ended and the best one.
void series_text_lost(char* out, int16_t par, int16_t needs_at_least);
// The rules screen's one line: the last series and the best; "" before any series ended.
void series_text_rules(char* out);

}  // namespace virusflood
