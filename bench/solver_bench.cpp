// solver_bench.cpp: par over 1,000 boards dealt as the game deals them,
// against a greedy player that always takes the most cells, the time the
// solver takes per board, and what it costs one frame of the fade-in.
//
// Counters (BM_SolverPar): par_mean and greedy_mean, the mean move counts;
// par_below_greedy, the share of boards where par is fewer moves;
// beam_ms_median / beam_ms_worst, the beam search's time per board;
// proven_optimal, the share of boards whose par the exact search proved
// within its budget; lower_bound_mean, the mean of the bounds it proved;
// exact_ms_median / exact_ms_worst, the exact search's time per board.
// BM_SolverFrameSteps: the fade-in steps the solver in slices of
// SOLVER_FRAME_NODES, one per frame: step_ms_worst is the longest slice,
// beam_frames_worst the most frames the beam needed (the fade-in has 17,
// a frame 25 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "game/board.h"
#include "game/solver.h"

using namespace virusflood;

namespace {

constexpr int BOARDS = 1000;
constexpr int FADE_FRAMES = 17;

// The board board_deal leaves for `seed`: per cell a colour draw, then the
// pupils' phase; the start absorbed.
Board deal(unsigned seed) {
    std::srand(seed);
    Board b{};
    for (int i = 0; i < CELL_COUNT; ++i) {
        b.cell_colour[i] = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
        std::rand();
    }
    board = b;
    board_take_start();
    board_recolour(board.cell_colour[START_CELL] & COLOUR_MASK);
    return board;
}

// Moves of a player who always takes the colour that floods the most cells.
int greedy_moves(const Board& start) {
    board = start;
    int moves = 0;
    while (!board_full()) {
        const Board now = board;
        uint8_t best = 0;
        int16_t most = -1;
        for (uint8_t c = 0; c < COLOUR_COUNT; ++c) {
            if (c == now.current_colour) continue;
            board = now;
            board_recolour(c);
            if (board.activated_count > most) {
                most = board.activated_count;
                best = c;
            }
        }
        board = now;
        board_recolour(best);
        ++moves;
    }
    return moves;
}

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_SolverPar(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> beam_ms, exact_ms;
        double par_sum = 0, greedy_sum = 0, below = 0, proven = 0, bound_sum = 0;
        for (int k = 0; k < BOARDS; ++k) {
            const Board dealt = deal(static_cast<unsigned>(1000 + k));
            auto t = std::chrono::steady_clock::now();
            solver_start(dealt);
            solver_finish_beam();
            beam_ms.push_back(ms_since(t));
            t = std::chrono::steady_clock::now();
            while (!solver_step(SOLVER_FRAME_NODES)) {
            }
            exact_ms.push_back(ms_since(t));
            const int greedy = greedy_moves(dealt);
            par_sum += solver_par();
            greedy_sum += greedy;
            below += solver_par() < greedy ? 1 : 0;
            bound_sum += solver_lower_bound();
            proven += solver_exact() && solver_lower_bound() == solver_par() ? 1 : 0;
        }
        state.counters["par_mean"] = par_sum / BOARDS;
        state.counters["greedy_mean"] = greedy_sum / BOARDS;
        state.counters["par_below_greedy"] = below / BOARDS;
        state.counters["proven_optimal"] = proven / BOARDS;
        state.counters["lower_bound_mean"] = bound_sum / BOARDS;
        state.counters["beam_ms_median"] = median(beam_ms);
        state.counters["beam_ms_worst"] = *std::max_element(beam_ms.begin(), beam_ms.end());
        state.counters["exact_ms_median"] = median(exact_ms);
        state.counters["exact_ms_worst"] = *std::max_element(exact_ms.begin(), exact_ms.end());
    }
}
BENCHMARK(BM_SolverPar)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SolverFrameSteps(benchmark::State& state) {
    for (auto _ : state) {
        double step_worst = 0;
        int frames_worst = 0, late_pars = 0;
        for (int k = 0; k < BOARDS; ++k) {
            solver_start(deal(static_cast<unsigned>(1000 + k)));
            // One slice per frame, beam and exact search alike, as game_frame steps them.
            int frames = 0, par_frame = 0;
            for (bool done = false; !done;) {
                const auto t = std::chrono::steady_clock::now();
                done = solver_step(SOLVER_FRAME_NODES);
                step_worst = std::max(step_worst, ms_since(t));
                ++frames;
                if (par_frame == 0 && solver_par_ready()) par_frame = frames;
            }
            frames_worst = std::max(frames_worst, par_frame);
            late_pars += par_frame > FADE_FRAMES ? 1 : 0;
        }
        state.counters["step_ms_worst"] = step_worst;
        state.counters["beam_frames_worst"] = frames_worst;
        state.counters["boards_par_after_fade"] = late_pars;
    }
}
BENCHMARK(BM_SolverFrameSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
