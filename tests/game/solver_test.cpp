// solver_test.cpp: par against an exhaustive search on small boards, and on
// dealt boards the solver's moves replayed by the board's own move.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <queue>
#include <unordered_set>
#include <vector>

#include "game/board.h"
#include "game/solver.h"
#include "support/board_fixture.h"
#include "support/engine_reset.h"
#include "support/virtual_clock.h"
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>

using namespace handheld;
using namespace virusflood;

namespace {

using Flooded = std::bitset<CELL_COUNT>;

Flooded flooded(const Board& b) {
    Flooded f;
    for (int i = 0; i < CELL_COUNT; ++i) f[i] = (b.cell_colour[i] & ACTIVATED) != 0;
    return f;
}

// The fewest moves to fill the board, by a breadth-first search over every
// position the board's own move (board_recolour) reaches.
int exhaustive_par(const Board& start) {
    std::unordered_set<Flooded> seen;
    std::queue<std::pair<Board, int>> open;
    open.push({start, 0});
    seen.insert(flooded(start));
    while (!open.empty()) {
        const auto [at, moves] = open.front();
        open.pop();
        if (at.activated_count == CELL_COUNT) return moves;
        for (uint8_t c = 0; c < COLOUR_COUNT; ++c) {
            if (c == at.current_colour) continue;
            board = at;
            board_recolour(c);
            if (board.activated_count == at.activated_count) continue;
            if (!seen.insert(flooded(board)).second) continue;
            open.push({board, moves + 1});
        }
    }
    return -1;
}

// A board laid out by `colour_at` (column, row), absorbed from the start as the deal does.
template <typename F>
Board board_from(F colour_at) {
    board = Board{};
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) board.cell_colour[cell_index(c, r)] = static_cast<uint8_t>(colour_at(c, r));
    board_take_start();
    board_recolour(board.cell_colour[START_CELL] & COLOUR_MASK);
    return board;
}

void solve(const Board& b) {
    solver_start(b);
    while (!solver_step(SOLVER_FRAME_NODES)) {
    }
}

struct SmallBoard {
    const char* name;
    Board board;
};

std::vector<SmallBoard> small_boards() {
    std::vector<SmallBoard> list;
    list.push_back({"one colour", board_from([](int, int) { return 4; })});
    list.push_back({"start alone", board_from([](int c, int r) { return c == 0 && r == 15 ? 1 : 2; })});
    list.push_back({"two-colour columns", board_from([](int c, int) { return c % 2; })});
    list.push_back({"three-colour rows", board_from([](int, int r) { return r % 3; })});
    list.push_back({"diagonal bands", board_from([](int c, int r) { return ((c + r) / 3) % 4; })});
    // Random blocks of 4 x 4 cells in three to five colours: neighbouring
    // blocks of one colour merge, so the region graph has about twenty nodes
    // and several routes to the end.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::srand(seed);
        const int colours = 3 + static_cast<int>(seed % 3);
        std::vector<int> block(6 * 4);
        for (int& v : block) v = std::rand() % colours;
        list.push_back({"blocks", board_from([&](int c, int r) { return block[(c / 4) * 4 + r / 4]; })});
    }
    // Narrower blocks, 2 x 4 cells in three or four colours: some forty
    // regions, where taking the most cells first is not always best and
    // moves that commute meet moves that do not.
    for (unsigned seed : {7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u}) {
        std::srand(seed);
        std::vector<int> block(11 * 4);
        for (int& v : block) v = std::rand() % (3 + static_cast<int>(seed % 2));
        list.push_back({"narrow blocks", board_from([&](int c, int r) { return block[(c / 2) * 4 + r / 4]; })});
    }
    // Blocks of 2 x 2 cells in four colours over the left half of the board,
    // the right half one colour.
    for (unsigned seed : {19u, 20u, 21u, 22u, 23u, 24u, 25u, 26u}) {
        std::srand(seed);
        std::vector<int> block(11 * 8);
        for (int& v : block) v = std::rand() % 4;
        list.push_back({"four-colour blocks", board_from([&](int c, int r) { return c >= 12 ? 0 : block[(c / 2) * 8 + r / 2]; })});
    }
    // Single cells in six colours in a 7 x 8 corner, the rest one colour:
    // par lies above both bounds, so the exact search proves it move by move.
    for (unsigned seed : {27u, 29u, 30u}) {
        std::srand(seed);
        std::vector<int> cell(22 * 16);
        for (int& v : cell) v = std::rand() % 6;
        list.push_back({"corner", board_from([&](int c, int r) { return c >= 7 || r < 8 ? 6 : cell[c * 16 + r]; })});
    }
    // A fringe of single odd cells on a two-colour board: few colours, many regions.
    list.push_back({"speckles", board_from([](int c, int r) { return (c * 7 + r * 3) % 11 == 0 ? 2 : (c / 6) % 2; })});
    return list;
}

class SolverTest : public test_support::BoardFixture {};

}  // namespace

TEST_F(SolverTest, ParAndTheProvenBoundEqualAnExhaustiveSearchOnSmallBoards) {
    for (const SmallBoard& s : small_boards()) {
        const int expected = exhaustive_par(s.board);
        solve(s.board);
        EXPECT_EQ(solver_par(), expected) << s.name;
        EXPECT_TRUE(solver_exact()) << s.name;
        EXPECT_EQ(solver_lower_bound(), expected) << s.name;
    }
}

TEST_F(SolverTest, TheMovesOfParFillADealtBoardReplayedByTheBoardsOwnMove) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::srand(seed);
        board_deal();  // the game's own deal; par is worked out during its fade-in
        ASSERT_TRUE(solver_par_ready()) << "seed " << seed << ": par is not known when play starts";
        const Board dealt = board;
        while (!solver_step(SOLVER_FRAME_NODES)) {
        }
        const int16_t par = solver_par();
        ASSERT_GT(par, 0) << "seed " << seed;
        EXPECT_LE(solver_lower_bound(), par) << "seed " << seed;
        EXPECT_GE(solver_lower_bound(), 7 - 1) << "seed " << seed << ": every other colour needs a move";
        board = dealt;
        for (int16_t k = 0; k < par; ++k) {
            EXPECT_FALSE(board_full()) << "seed " << seed << ": full before move " << k;
            const int16_t before = board.activated_count;
            board_apply_colour(solver_moves()[k]);
            EXPECT_GT(board.activated_count, before) << "seed " << seed << ": move " << k << " takes nothing";
        }
        EXPECT_TRUE(board_full()) << "seed " << seed;
    }
}

TEST_F(SolverTest, ABoardDealtAgainStartsAFreshSolve) {
    std::srand(8);
    board_deal();
    solve(board);
    const int16_t first = solver_par();
    const Board one_move_left = board_from([](int c, int r) { return c == 21 && r == 0 ? 3 : 5; });
    solver_start(one_move_left);
    EXPECT_EQ(solver_par(), -1) << "nothing is claimed before the search has run";
    solve(one_move_left);
    EXPECT_EQ(solver_par(), 1);
    EXPECT_EQ(solver_moves()[0], 3);
    EXPECT_GT(first, 1);
    const Board full = board_from([](int, int) { return 6; });
    solve(full);
    EXPECT_EQ(solver_par(), 0);
    EXPECT_EQ(solver_lower_bound(), 0);
}
