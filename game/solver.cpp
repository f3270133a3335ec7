// solver.cpp: the region graph, the beam search for par and the exact search
// for a lower bound, both resumable between frames.
#include "game/solver.h"

#include <algorithm>
#include <bit>

namespace virusflood {

namespace {

constexpr int WORDS = (CELL_COUNT + 63) / 64;
constexpr int CHILD_MAX = SOLVER_BEAM_WIDTH * (COLOUR_COUNT - 1);
constexpr uint8_t NO_COLOUR = 0xFF;
// An exact node walks the whole region graph for its bound, about as long
// as this many beam nodes; the per-frame budget is counted in beam nodes.
constexpr int32_t EXACT_NODE_COST = 8;

// A set of regions.
struct Bits {
    uint64_t w[WORDS];
};

Bits bits_or(const Bits& a, const Bits& b) {
    Bits r;
    for (int k = 0; k < WORDS; ++k) r.w[k] = a.w[k] | b.w[k];
    return r;
}
Bits bits_and(const Bits& a, const Bits& b) {
    Bits r;
    for (int k = 0; k < WORDS; ++k) r.w[k] = a.w[k] & b.w[k];
    return r;
}
Bits bits_and_not(const Bits& a, const Bits& b) {
    Bits r;
    for (int k = 0; k < WORDS; ++k) r.w[k] = a.w[k] & ~b.w[k];
    return r;
}
bool bits_empty(const Bits& a) {
    for (uint64_t w : a.w)
        if (w) return false;
    return true;
}
bool bits_equal(const Bits& a, const Bits& b) {
    for (int k = 0; k < WORDS; ++k)
        if (a.w[k] != b.w[k]) return false;
    return true;
}
void bits_set(Bits& a, int i) { a.w[i >> 6] |= uint64_t{1} << (i & 63); }
uint64_t bits_hash(const Bits& a) {
    uint64_t h = 0x9E3779B97F4A7C15u;
    for (uint64_t w : a.w) h = (h ^ w) * 0x100000001B3u + (h >> 29);
    return h;
}

// A position: the regions flooded, the regions touching them, the cells flooded.
struct Position {
    Bits in;
    Bits front;
    int16_t cells;
};

struct BeamState {
    Position at;
    uint8_t moves[SOLVER_MOVE_MAX];
};

struct Child {
    Position at;
    int32_t score;
    uint64_t hash;
    uint16_t parent;
    uint8_t colour;
};

// One frame of the exact search's depth-first walk.
struct ExactFrame {
    Position at;
    uint8_t next_colour;  // the next colour to try; NO_COLOUR = not yet visited
    uint8_t only_colour;  // a colour that clears its last regions, tried alone; NO_COLOUR = none
    uint8_t colour;       // the move that led here; NO_COLOUR at the root
};

enum class Phase : uint8_t { Idle, Beam, Exact, Done };

struct Solver {
    // The region graph: region 0 is the flood.
    int16_t region_count;
    uint8_t region_colour[CELL_COUNT];
    int16_t region_cells[CELL_COUNT];
    Bits adjacent[CELL_COUNT];
    Bits of_colour[COLOUR_COUNT];  // unflooded regions of each colour
    Position root;

    Phase phase;
    int32_t nodes;
    int16_t par;
    int16_t lower_bound;
    bool exact;
    uint8_t par_moves[SOLVER_MOVE_MAX];

    // Beam search.
    BeamState beam[2][SOLVER_BEAM_WIDTH];
    int16_t beam_size;
    int16_t beam_depth;  // moves made by the positions in the current beam
    uint8_t beam_current;
    int16_t beam_parent;  // next parent to expand
    Child children[CHILD_MAX];
    uint16_t order[CHILD_MAX];
    int16_t child_count;

    // Exact search.
    ExactFrame stack[SOLVER_MOVE_MAX + 1];
    int16_t stack_depth;  // frames in use
    int16_t threshold;
    int32_t exact_nodes;
};

Solver solver;

int colours_left(const Position& p) {
    int n = 0;
    for (const Bits& c : solver.of_colour)
        if (!bits_empty(bits_and_not(c, p.in))) ++n;
    return n;
}

// The colours (a bit each) of the regions in a set.
unsigned colours_in(const Bits& regions) {
    unsigned mask = 0;
    for (int c = 0; c < COLOUR_COUNT; ++c)
        if (!bits_empty(bits_and(regions, solver.of_colour[c]))) mask |= 1u << c;
    return mask;
}

// Moves the board needs at least from p. A move floods only regions touching
// the flood, so it brings no region nearer by more than one ring: a region k
// rings out is flooded by move k at the earliest, by a move of its colour.
// So the moves from the k-th on include every colour found k rings out or
// farther, and at least k - 1 + (those colours) moves are needed, for every
// k; k = 1 is one move per colour left, the farthest ring the distance.
int moves_needed(const Position& p) {
    unsigned ring_colours[CELL_COUNT + 1];
    Bits reached = bits_or(p.in, p.front);
    Bits ring = p.front;
    int rings = 0;
    while (!bits_empty(ring)) {
        ring_colours[rings++] = colours_in(ring);
        Bits next{};
        for (int k = 0; k < WORDS; ++k)
            for (uint64_t w = ring.w[k]; w; w &= w - 1) next = bits_or(next, solver.adjacent[k * 64 + std::countr_zero(w)]);
        ring = bits_and_not(next, reached);
        reached = bits_or(reached, ring);
    }
    int needed = 0;
    unsigned farther = 0;  // the colours of this ring and every ring beyond it
    for (int k = rings; k >= 1; --k) {
        farther |= ring_colours[k - 1];
        needed = std::max(needed, k - 1 + std::popcount(farther));
    }
    return needed;
}

// The regions of colour c the move c floods from p.
Bits move_gain(const Position& p, int c) { return bits_and(p.front, solver.of_colour[c]); }

// A colour whose every remaining region touches the flood: playing it first
// never costs a move, so it is the only move looked at. NO_COLOUR = none.
uint8_t clearing_colour(const Position& p) {
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        const Bits gain = move_gain(p, c);
        if (!bits_empty(gain) && bits_equal(gain, bits_and_not(solver.of_colour[c], p.in)))
            return static_cast<uint8_t>(c);
    }
    return NO_COLOUR;
}

Position position_after(const Position& p, const Bits& gain) {
    Position next;
    next.in = bits_or(p.in, gain);
    next.cells = p.cells;
    Bits reach = bits_and_not(p.front, gain);
    for (int k = 0; k < WORDS; ++k) {
        for (uint64_t w = gain.w[k]; w; w &= w - 1) {
            const int r = k * 64 + std::countr_zero(w);
            next.cells = static_cast<int16_t>(next.cells + solver.region_cells[r]);
            reach = bits_or(reach, solver.adjacent[r]);
        }
    }
    next.front = bits_and_not(reach, next.in);
    return next;
}

void graph_build(const Board& b) {
    int16_t region_of[CELL_COUNT];
    for (int16_t& r : region_of) r = -1;
    solver.region_count = 0;
    int16_t queue[CELL_COUNT];
    for (int16_t seed = 0; seed < CELL_COUNT; ++seed) {
        if (region_of[seed] >= 0) continue;
        // Whole colour bytes are compared, so the activated cells (bit 7 set)
        // make one region of their own: the flood.
        const int16_t r = solver.region_count++;
        solver.region_colour[r] = static_cast<uint8_t>(b.cell_colour[seed] & COLOUR_MASK);
        solver.region_cells[r] = 0;
        int16_t head = 0, tail = 0;
        queue[tail++] = seed;
        region_of[seed] = r;
        while (head < tail) {
            const int16_t cell = queue[head++];
            ++solver.region_cells[r];
            const CellNeighbours& n = cell_neighbours(cell);
            for (int k = 0; k < n.count; ++k) {
                const int16_t next = n.cells[k];
                if (region_of[next] >= 0 || b.cell_colour[next] != b.cell_colour[seed]) continue;
                region_of[next] = r;
                queue[tail++] = next;
            }
        }
    }
    for (int r = 0; r < solver.region_count; ++r) solver.adjacent[r] = Bits{};
    for (Bits& c : solver.of_colour) c = Bits{};
    for (int16_t cell = 0; cell < CELL_COUNT; ++cell) {
        const CellNeighbours& n = cell_neighbours(cell);
        for (int k = 0; k < n.count; ++k)
            if (region_of[n.cells[k]] != region_of[cell]) bits_set(solver.adjacent[region_of[cell]], region_of[n.cells[k]]);
    }
    const int16_t flood = region_of[START_CELL];
    for (int r = 0; r < solver.region_count; ++r)
        if (r != flood) bits_set(solver.of_colour[solver.region_colour[r]], r);
    solver.root.in = Bits{};
    bits_set(solver.root.in, flood);
    solver.root.cells = solver.region_cells[flood];
    solver.root.front = solver.adjacent[flood];
}

// Beam search ---------------------------------------------------------------

// Higher is better: cells flooded, less a share per colour still to take.
int32_t beam_score(const Position& p) { return p.cells - 24 * colours_left(p); }

void par_found(int16_t moves, const uint8_t* list) {
    solver.par = moves;
    std::copy(list, list + moves, solver.par_moves);
    solver.phase = Phase::Exact;
    solver.exact_nodes = 0;
    solver.threshold = static_cast<int16_t>(moves_needed(solver.root));
    solver.lower_bound = solver.threshold;
    solver.stack[0] = ExactFrame{solver.root, NO_COLOUR, NO_COLOUR, NO_COLOUR};
    solver.stack_depth = 1;
    if (solver.lower_bound >= solver.par) {
        solver.lower_bound = solver.par;
        solver.exact = true;
        solver.phase = Phase::Done;
    }
}

// Expands one parent of the beam into the children buffer; true when a child fills the board.
bool beam_expand(int16_t parent) {
    const Position& p = solver.beam[solver.beam_current][parent].at;
    const uint8_t only = clearing_colour(p);
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        if (only != NO_COLOUR && c != only) continue;
        const Bits gain = move_gain(p, c);
        if (bits_empty(gain)) continue;
        ++solver.nodes;
        Child& child = solver.children[solver.child_count++];
        child.at = position_after(p, gain);
        child.score = beam_score(child.at);
        child.hash = bits_hash(child.at.in);
        child.parent = static_cast<uint16_t>(parent);
        child.colour = static_cast<uint8_t>(c);
        if (child.at.cells == CELL_COUNT) {
            uint8_t moves[SOLVER_MOVE_MAX];
            const uint8_t* from = solver.beam[solver.beam_current][parent].moves;
            std::copy(from, from + solver.beam_depth, moves);
            moves[solver.beam_depth] = child.colour;
            par_found(static_cast<int16_t>(solver.beam_depth + 1), moves);
            return true;
        }
    }
    return false;
}

// Keeps the best distinct children as the next beam.
void beam_select() {
    for (int16_t k = 0; k < solver.child_count; ++k) solver.order[k] = static_cast<uint16_t>(k);
    std::sort(solver.order, solver.order + solver.child_count, [](uint16_t a, uint16_t b) {
        const Child& x = solver.children[a];
        const Child& y = solver.children[b];
        if (x.score != y.score) return x.score > y.score;
        return x.hash < y.hash;
    });
    const uint8_t next = static_cast<uint8_t>(solver.beam_current ^ 1);
    int16_t size = 0;
    uint64_t last_hash = 0;
    for (int16_t k = 0; k < solver.child_count && size < SOLVER_BEAM_WIDTH; ++k) {
        const Child& c = solver.children[solver.order[k]];
        if (size > 0 && c.hash == last_hash) continue;  // the same position reached twice
        last_hash = c.hash;
        BeamState& s = solver.beam[next][size++];
        s.at = c.at;
        const uint8_t* from = solver.beam[solver.beam_current][c.parent].moves;
        std::copy(from, from + solver.beam_depth, s.moves);
        s.moves[solver.beam_depth] = c.colour;
    }
    solver.beam_current = next;
    solver.beam_size = size;
    ++solver.beam_depth;
    solver.beam_parent = 0;
    solver.child_count = 0;
}

void beam_step(int32_t& budget) {
    while (budget > 0 && solver.phase == Phase::Beam) {
        if (solver.beam_parent == solver.beam_size) {
            if (solver.beam_depth + 1 >= SOLVER_MOVE_MAX || solver.child_count == 0) {
                solver.phase = Phase::Done;  // nothing is claimed
                return;
            }
            beam_select();
            continue;
        }
        const int32_t before = solver.nodes;
        if (beam_expand(solver.beam_parent++)) return;
        budget -= std::max<int32_t>(1, solver.nodes - before);
    }
}

// Exact search --------------------------------------------------------------

// Moves that commute are walked in one order only. When the move that led
// to `top` (colour a) opened no region of colour b, playing b first would
// have taken the same b regions and then at least the same a regions: the
// order b, a reaches a flood at least as large, so a, b is left out when
// b < a. A flood that holds another can be filled in as few moves, so no
// shorter fill is lost; a node or parent restricted to a clearing colour is
// left as it is, as there the other order is not walked.
bool commutes_back(const ExactFrame& top, int b, const Bits& gain) {
    if (solver.stack_depth < 2 || top.only_colour != NO_COLOUR || b >= top.colour) return false;
    const ExactFrame& parent = solver.stack[solver.stack_depth - 2];
    return parent.only_colour == NO_COLOUR && bits_equal(gain, move_gain(parent.at, b));
}

// One node of the iterative deepening walk.
void exact_visit() {
    ExactFrame& top = solver.stack[solver.stack_depth - 1];
    const int16_t depth = static_cast<int16_t>(solver.stack_depth - 1);
    if (top.next_colour == NO_COLOUR) {
        ++solver.nodes;
        ++solver.exact_nodes;
        const int left = moves_needed(top.at);
        if (left == 0) {  // filled within the threshold, which every shallower walk missed
            solver.lower_bound = depth;
            solver.exact = true;
            solver.phase = Phase::Done;
            return;
        }
        if (depth + left > solver.threshold || depth >= SOLVER_MOVE_MAX) {
            --solver.stack_depth;
            return;
        }
        top.next_colour = 0;
        top.only_colour = clearing_colour(top.at);
    }
    while (top.next_colour < COLOUR_COUNT) {
        const int c = top.next_colour++;
        if (top.only_colour != NO_COLOUR && c != top.only_colour) continue;
        const Bits gain = move_gain(top.at, c);
        if (bits_empty(gain)) continue;
        if (commutes_back(top, c, gain)) continue;
        solver.stack[solver.stack_depth++] =
            ExactFrame{position_after(top.at, gain), NO_COLOUR, NO_COLOUR, static_cast<uint8_t>(c)};
        return;
    }
    --solver.stack_depth;
}

void exact_step(int32_t& budget) {
    while (budget > 0 && solver.phase == Phase::Exact) {
        if (solver.exact_nodes >= SOLVER_EXACT_NODES) {
            solver.phase = Phase::Done;  // the bound proven so far stands
            return;
        }
        if (solver.stack_depth == 0) {  // no way within the threshold: one more move is needed
            ++solver.threshold;
            solver.lower_bound = solver.threshold;
            if (solver.lower_bound >= solver.par) {
                solver.lower_bound = solver.par;
                solver.exact = true;
                solver.phase = Phase::Done;
                return;
            }
            solver.stack[0] = ExactFrame{solver.root, NO_COLOUR, NO_COLOUR, NO_COLOUR};
            solver.stack_depth = 1;
        }
        const int32_t before = solver.nodes;
        exact_visit();
        budget -= EXACT_NODE_COST * std::max<int32_t>(1, solver.nodes - before);
    }
}

}  // namespace

void solver_start(const Board& b) {
    graph_build(b);
    solver.nodes = 0;
    solver.par = -1;
    solver.lower_bound = 0;
    solver.exact = false;
    solver.child_count = 0;
    if (solver.root.cells == CELL_COUNT) {
        par_found(0, solver.par_moves);
        return;
    }
    solver.phase = Phase::Beam;
    solver.beam_current = 0;
    solver.beam[0][0].at = solver.root;
    solver.beam_size = 1;
    solver.beam_depth = 0;
    solver.beam_parent = 0;
}

bool solver_step(int32_t budget_nodes) {
    if (solver.phase == Phase::Beam) beam_step(budget_nodes);
    if (solver.phase == Phase::Exact) exact_step(budget_nodes);
    return solver.phase == Phase::Done || solver.phase == Phase::Idle;
}

void solver_finish_beam() {
    while (solver.phase == Phase::Beam) solver_step(SOLVER_FRAME_NODES);
}

void solver_restore(int16_t par, int16_t lower_bound) {
    solver.par = par;
    solver.lower_bound = lower_bound;
    solver.exact = par >= 0 && lower_bound == par;
    solver.phase = Phase::Done;
}

bool solver_par_ready() { return solver.phase == Phase::Exact || solver.phase == Phase::Done; }
int16_t solver_par() { return solver_par_ready() ? solver.par : -1; }
const uint8_t* solver_moves() { return solver.par_moves; }
int16_t solver_lower_bound() { return solver.lower_bound; }
bool solver_exact() { return solver.exact; }
int32_t solver_nodes() { return solver.nodes; }

}  // namespace virusflood
