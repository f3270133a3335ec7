// solver.h: par, the fewest moves the game can show for a board.
//
// The solver works on the board's same-coloured regions: the activated
// region is one node, every other connected group of unactivated cells of
// one colour is another, and two nodes touch when two of their cells are
// neighbours. A move of colour c joins every region of colour c touching the
// flood, exactly as board_apply_colour does.
//
// Two searches run one after the other, spread over frames:
// - a beam search keeps the SOLVER_BEAM_WIDTH most promising positions per
//   move and stops at the first that fills the board: its move count is par,
//   the fewest moves the game can show, with the moves themselves;
// - an exact search (iterative deepening, moves that commute walked in one
//   order only) then proves a lower bound, "this board needs at least N
//   moves", within a node budget; when the budget runs out the bound stays
//   at what was proven. Its bound on a position: a region k rings of regions
//   out from the flood is flooded by the k-th move at the earliest, so the
//   moves from the k-th on take every colour found k rings out or farther.
// Both are bounded: a node is one position looked at, solver_step looks at
// about the budget it is given (one beam parent or exact node more at most;
// an exact node, which also measures its distance to the end, counts as 8),
// and all storage is fixed in one engine-wide record, nothing is allocated.
// A board that the beam cannot fill within SOLVER_MOVE_MAX moves ends with
// solver_par -1: nothing is claimed.
#pragma once

#include <cstdint>

#include "game/board.h"

namespace virusflood {

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
constexpr int SOLVER_BEAM_WIDTH = 256;
constexpr int SOLVER_MOVE_MAX = 96;              // longer solutions are not looked for
constexpr int32_t SOLVER_EXACT_NODES = 400000;  // the exact search's whole budget per board
constexpr int32_t SOLVER_FRAME_NODES = 8000;     // nodes looked at per game frame

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Start solving the board as it is now (its activated region is the flood);
// drops any solve in progress.
void solver_start(const Board& b);
// Look at about `budget_nodes` positions; true once both searches have ended.
bool solver_step(int32_t budget_nodes);
// Run solver_step until the beam search has ended (exact search left as is).
void solver_finish_beam();
// True once the beam search has ended, so solver_par holds its answer.
bool solver_par_ready();
// Par: the fewest moves found to fill the board (0 when it is already
// full); -1 = not known (yet).
int16_t solver_par();
// The moves of par, solver_par() colours, in order of play.
const uint8_t* solver_moves();
// The proven least number of moves the board needs (0 before solving);
// equals solver_par() when par is proven optimal.
int16_t solver_lower_bound();
// True when the exact search ended by itself (not by its budget): the lower
// bound is then the board's true minimum.
bool solver_exact();
// Take a board's par and proven bound as they were worked out when it was
// dealt (a board kept between runs, whose region's first colours are gone):
// the solve in progress ends and these are the answers, with no moves
// (solver_moves holds none). par < 0 = not known.
void solver_restore(int16_t par, int16_t lower_bound);
// Nodes looked at so far by the current solve.
int32_t solver_nodes();

}  // namespace virusflood
