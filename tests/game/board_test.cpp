// board_test.cpp: the neighbour rule, absorption, the recolour wave and the deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <set>
#include <vector>

#include "support/game_player.h"
#include "game/board.h"
#include "game/game.h"
#include "game/pictures.h"
#include <handheld/image/image.h>
#include <handheld/render/sprite.h>
#include "support/pictures.h"
#include "support/board_fixture.h"
#include "support/engine_reset.h"

using namespace handheld;
using namespace virusflood;

namespace {

// Independent oracle for the neighbour rule: two cells touch when their
// sprite centres are one cell apart (10 pixels down, or 10 across and 5 down).
bool centres_touch(int a, int b) {
    const int ax = cell_centre_x(a / BOARD_ROWS), ay = cell_centre_y(a / BOARD_ROWS, a % BOARD_ROWS);
    const int bx = cell_centre_x(b / BOARD_ROWS), by = cell_centre_y(b / BOARD_ROWS, b % BOARD_ROWS);
    const int dx = ax - bx, dy = ay - by;
    return a != b && dx * dx + dy * dy <= 125;
}

std::vector<int16_t> neighbours(int16_t cell) {
    const CellNeighbours& n = cell_neighbours(cell);
    return {n.cells, n.cells + n.count};
}

// Graph distance from START_CELL over the cells for which `inside` holds.
std::vector<int> distances(const std::vector<bool>& inside) {
    std::vector<int> d(CELL_COUNT, -1);
    std::queue<int> q;
    d[START_CELL] = 0;
    q.push(START_CELL);
    while (!q.empty()) {
        const int c = q.front();
        q.pop();
        for (int n : neighbours(static_cast<int16_t>(c)))
            if (inside[n] && d[n] < 0) {
                d[n] = d[c] + 1;
                q.push(n);
            }
    }
    return d;
}

class BoardTest : public test_support::BoardFixture {
protected:
    // A board of one background colour with the start cell activated in `start`.
    static void fill(uint8_t background, uint8_t start) {
        board = Board{};
        for (uint8_t& v : board.cell_colour) v = background;
        board.cell_colour[START_CELL] = static_cast<uint8_t>(start | ACTIVATED);
        board.current_colour = start;
        board.activated_count = 1;
        board.activated_list[0] = START_CELL;
    }

    // Every invariant of the region outside a move.
    static void expect_invariants() {
        std::set<int> listed;
        for (int k = 0; k < board.activated_count; ++k) {
            const int c = board.activated_list[k];
            EXPECT_TRUE(listed.insert(c).second) << "cell " << c << " listed twice";
            EXPECT_EQ(board.cell_colour[c], board.current_colour | ACTIVATED) << "cell " << c;
        }
        int flagged = 0;
        for (uint8_t v : board.cell_colour) flagged += (v & ACTIVATED) ? 1 : 0;
        EXPECT_EQ(flagged, board.activated_count);
        EXPECT_EQ(board.activated_list[0], START_CELL);
        std::vector<bool> inside(CELL_COUNT);
        for (int c : listed) inside[c] = true;
        const std::vector<int> d = distances(inside);
        for (int c : listed) EXPECT_GE(d[c], 0) << "cell " << c << " is cut off from the start";
    }
};

TEST_F(BoardTest, NeighboursOfTheCornerAndEdgeCellsInOrder) {
    struct Case {
        int16_t cell;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {15, {14, 30, 31}},             // bottom-left: column 0 is even, so its right side is rows 14 and 15
        {16, {17, 0, 1, 32, 33}},       // column 1, row 0: odd columns reach one row down on both sides
        {351, {350, 335}},              // column 21, row 15: odd and last, nothing below
        {0, {1, 16}},                   // top-left
        {37, {36, 38, 20, 21, 52, 53}}, // even inner column 2, row 5: sides are rows 4 and 5
        {53, {52, 54, 37, 38, 69, 70}}, // odd inner column 3, row 5: sides are rows 5 and 6
        {336, {337, 320, 321}},         // column 21, row 0
        {335, {334, 318, 319, 350, 351}},  // column 20 (even), row 15: sides are rows 14 and 15
    };
    for (const Case& c : cases) {
        EXPECT_EQ(neighbours(c.cell), c.expected) << "cell " << c.cell;
    }
}

TEST_F(BoardTest, NeighbourTableAgreesWithTheStaggeredGeometry) {
    // Expected order: above, below, then the left column, then the right, each from the top.
    for (int16_t i = 0; i < CELL_COUNT; ++i) {
        const int col = i / BOARD_ROWS;
        auto group = [&](int j) {
            if (j / BOARD_ROWS == col) return j < i ? 0 : 1;
            return j / BOARD_ROWS < col ? 2 : 3;
        };
        std::vector<int16_t> expected;
        for (int j = 0; j < CELL_COUNT; ++j)
            if (centres_touch(i, j)) expected.push_back(static_cast<int16_t>(j));
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return group(a) < group(b); });
        EXPECT_EQ(neighbours(i), expected) << "cell " << i;
    }
}

TEST_F(BoardTest, AbsorbTakesOnlyUnactivatedNeighboursOfTheCurrentColour) {
    fill(3, 2);
    board.cell_colour[14] = 2;                      // joins
    board.cell_colour[30] = 5;                      // other colour: stays
    board.cell_colour[31] = static_cast<uint8_t>(2 | ACTIVATED);  // already in: must not be listed again
    board.activated_list[board.activated_count++] = 31;
    board_absorb(START_CELL);
    ASSERT_EQ(board.activated_count, 3);
    EXPECT_EQ(board.activated_list[2], 14);
    EXPECT_EQ(board.cell_colour[14], 2 | ACTIVATED);
    EXPECT_EQ(board.cell_colour[30], 5);
}

TEST_F(BoardTest, ALongChainJoinsWholeInOneMoveInBreadthFirstOrder) {
    fill(3, 0);
    // A snake of colour 2: up column 0, along row 0 to column 21, down column 21.
    std::vector<int16_t> snake;
    for (int r = 14; r >= 0; --r) snake.push_back(cell_index(0, r));
    for (int c = 1; c < BOARD_COLUMNS; ++c) snake.push_back(cell_index(c, 0));
    for (int r = 1; r < BOARD_ROWS; ++r) snake.push_back(cell_index(21, r));
    for (int16_t c : snake) board.cell_colour[c] = 2;
    board.cell_colour[cell_index(10, 8)] = 2;  // same colour but not touching: stays out
    board_recolour(2);
    ASSERT_EQ(board.activated_count, 1 + static_cast<int>(snake.size()));
    for (size_t k = 0; k < snake.size(); ++k) EXPECT_EQ(board.activated_list[k + 1], snake[k]) << k;
    EXPECT_EQ(board.cell_colour[cell_index(10, 8)], 2);
    expect_invariants();
}

TEST_F(BoardTest, AColourNoNeighbourHasRecoloursWithoutAbsorbing) {
    fill(3, 0);
    board.cell_colour[14] = static_cast<uint8_t>(0 | ACTIVATED);
    board.activated_list[board.activated_count++] = 14;
    board_apply_colour(6);
    EXPECT_EQ(board.activated_count, 2);
    EXPECT_EQ(board.current_colour, 6);  // the wave ended: bit 7 is clear again
    EXPECT_EQ(board.cell_colour[START_CELL], 6 | ACTIVATED);
    EXPECT_EQ(board.cell_colour[14], 6 | ACTIVATED);
    EXPECT_EQ(board.wave_length, 2);      // the wave still ran over the whole region
    expect_invariants();
}

TEST_F(BoardTest, TheLastMoveFillsTheBoardToExactly352) {
    fill(4, 1);
    board_apply_colour(4);
    EXPECT_EQ(board.activated_count, CELL_COUNT);
    EXPECT_TRUE(board_full());
    EXPECT_EQ(board.wave_length, CELL_COUNT);
    expect_invariants();
}

TEST_F(BoardTest, TheWaveVisitsTheRegionRingByRingFromTheStart) {
    // A region that is not the whole board: every cell but a band across the middle.
    fill(2, 2);
    for (int c = 0; c < BOARD_COLUMNS; ++c) board.cell_colour[cell_index(c, 7)] = 5;
    board.cell_colour[cell_index(21, 7)] = 2;  // one gap on the right keeps the region connected
    board_apply_colour(2);
    std::vector<bool> inside(CELL_COUNT);
    for (int k = 0; k < board.activated_count; ++k) inside[board.activated_list[k]] = true;
    const std::vector<int> d = distances(inside);
    ASSERT_EQ(board.wave_length, board.activated_count);
    for (int k = 1; k < board.wave_length; ++k)
        EXPECT_LE(d[board.wave_queue[k - 1]], d[board.wave_queue[k]]) << "entry " << k;
    EXPECT_EQ(board.wave_queue[0], START_CELL);
    std::set<int> once(board.wave_queue, board.wave_queue + board.wave_length);
    EXPECT_EQ(static_cast<int>(once.size()), board.wave_length);
}

TEST_F(BoardTest, GreedyGamesKeepTheInvariantsUntilTheBoardIsFull) {
    for (unsigned seed : {1u, 7u, 2024u}) {
        std::srand(seed);
        fill(0, 0);
        for (uint8_t& v : board.cell_colour) v = static_cast<uint8_t>(std::rand() % COLOUR_COUNT);
        board.cell_colour[START_CELL] |= ACTIVATED;
        board_recolour(board.cell_colour[START_CELL] & COLOUR_MASK);
        expect_invariants();
        int moves = 0;
        while (!board_full() && moves < 200) {
            // Pick the colour that joins the most cells.
            const Board before = board;
            int best = -1, best_count = -1;
            for (uint8_t colour = 0; colour < COLOUR_COUNT; ++colour) {
                if (colour == before.current_colour) continue;
                board = before;
                board_recolour(colour);
                if (board.activated_count > best_count) best = colour, best_count = board.activated_count;
            }
            board = before;
            const int16_t count_before = board.activated_count;
            board_recolour(static_cast<uint8_t>(best));
            EXPECT_GE(board.activated_count, count_before);
            EXPECT_LE(board.activated_count, CELL_COUNT);
            expect_invariants();
            ++moves;
        }
        EXPECT_EQ(board.activated_count, CELL_COUNT) << "seed " << seed;
    }
}

TEST_F(BoardTest, DealDrawsColourThenPupilPhaseForEachCell) {
    for (unsigned seed : {3u, 99u}) {
        std::srand(seed);
        board_deal();
        std::srand(seed);
        std::vector<uint8_t> colours(CELL_COUNT);
        for (int i = 0; i < CELL_COUNT; ++i) {
            colours[i] = static_cast<uint8_t>(std::rand() % 7);
            std::rand();  // the pupils' phase
        }
        for (int i = 0; i < CELL_COUNT; ++i) EXPECT_EQ(board.cell_colour[i] & COLOUR_MASK, colours[i]) << "cell " << i;
        // The start is absorbed: the region is the start's same-coloured component.
        const uint8_t start = colours[START_CELL];
        std::vector<bool> same(CELL_COUNT);
        for (int i = 0; i < CELL_COUNT; ++i) same[i] = colours[i] == start;
        const std::vector<int> d = distances(same);
        for (int i = 0; i < CELL_COUNT; ++i)
            EXPECT_EQ((board.cell_colour[i] & ACTIVATED) != 0, d[i] >= 0) << "cell " << i;
        EXPECT_EQ(board.current_colour, start);
        expect_invariants();
    }
}

// A plain indexed picture of w x h pixels, every pixel index 1.
Image* test_picture(uint32_t w, uint32_t h) { return test_support::indexed_picture(w, h); }

// Board operations on real sprite records.
class BoardSpriteTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // A game run earlier in the process leaves its decoded pictures here: released, not lost.
        image_free(pictures.cells);
        image_free(pictures.pupils);
        pictures.cells = test_picture(16, 165);
        pictures.pupils = test_picture(9, 36);
        button_picture = test_picture(50, 150);
        for (int b = 0; b < COLOUR_COUNT; ++b)
            sprite_create(SPR_BUTTON_BASE + b, button_picture, 50, 50, button_x(b), button_rest_y(b));
        sprite_create(SPR_CONTINUE, button_picture, 50, 50, 123, 299)->alpha = 1;
        for (int s : {SPR_MOVES_PANEL, SPR_TENS, SPR_UNITS}) sprite_create(s, button_picture, 10, 16, 200, 240);
    }
    void TearDown() override {
        BoardTest::TearDown();
        image_free(pictures.cells);
        image_free(pictures.pupils);
        image_free(button_picture);
        pictures.cells = pictures.pupils = nullptr;
    }
    Image* button_picture = nullptr;
};

TEST_F(BoardSpriteTest, CellShowPicksTheAsleepOrAwakeFrame) {
    struct Case {
        uint8_t value;
        int16_t frame;
        uint8_t pupils_active;
    };
    const Case cases[] = {{0, 1, 0}, {6, 7, 0}, {ACTIVATED | 0, 8, 1}, {ACTIVATED | 6, 14, 1}};
    for (const Case& c : cases) {
        fill(0, 0);
        board_deal();
        board_hide_pupils();
        cell_show(100, c.value);
        EXPECT_EQ(sprites[SPR_CELL_BASE + 100]->frame, c.frame) << int(c.value);
        EXPECT_EQ(sprites[SPR_PUPILS_BASE + 100]->active, c.pupils_active) << int(c.value);
    }
    // Showing an asleep colour leaves the pupils as they were.
    sprites[SPR_PUPILS_BASE + 100]->active = 1;
    cell_show(100, 2);
    EXPECT_EQ(sprites[SPR_PUPILS_BASE + 100]->active, 1);
}

TEST_F(BoardSpriteTest, ButtonHighlightStepsTowardsSevenAndThirtyTwo) {
    const int16_t start[COLOUR_COUNT] = {32, 8, 7, 31, 0, 20, 33};
    struct Case {
        int8_t chosen;
        int16_t expected[COLOUR_COUNT];
    };
    const Case cases[] = {
        {2, {32, 9, 7, 32, 1, 21, 33}},   // the chosen one stops at 7, the others climb to 32
        {1, {32, 7, 8, 32, 1, 21, 33}},
        {0, {31, 9, 8, 32, 1, 21, 33}},
        {-1, {32, 9, 8, 32, 1, 21, 33}},  // none chosen: all brighten
    };
    for (const Case& c : cases) {
        for (int b = 0; b < COLOUR_COUNT; ++b) sprites[b]->alpha = start[b];
        button_highlight(c.chosen);
        for (int b = 0; b < COLOUR_COUNT; ++b)
            EXPECT_EQ(sprites[b]->alpha, c.expected[b]) << "chosen " << int(c.chosen) << " button " << b;
    }
    for (int b = 0; b < COLOUR_COUNT; ++b) sprites[b]->alpha = b == 6 ? 33 : 20;
    for (int n = 0; n < 40; ++n) button_highlight(4);
    for (int b = 0; b < COLOUR_COUNT; ++b) EXPECT_EQ(sprites[b]->alpha, b == 4 ? 7 : (b == 6 ? 33 : 32)) << b;
}

TEST_F(BoardSpriteTest, DealLaysOutEveryCellAndPupilAndFadesItIn) {
    std::srand(11);
    board_deal();
    std::srand(11);
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) {
            const int i = cell_index(c, r);
            const int colour = std::rand() % 7, phase = std::rand() % 5;
            const Sprite& cell = *sprites[SPR_CELL_BASE + i];
            const Sprite& pupils = *sprites[SPR_PUPILS_BASE + i];
            SCOPED_TRACE(i);
            EXPECT_EQ(cell.x, 15 + 10 * c);
            EXPECT_EQ(cell.y, 7 + 10 * r + (c % 2 ? 5 : 0));
            EXPECT_EQ(cell.width, 16);
            EXPECT_EQ(cell.height, 11);
            EXPECT_EQ(cell.depth, 3);
            EXPECT_EQ(pupils.x, 14 + 10 * c);
            EXPECT_EQ(pupils.y, 8 + 10 * r + (c % 2 ? 5 : 0));
            EXPECT_EQ(pupils.width, 9);
            EXPECT_EQ(pupils.height, 4);
            EXPECT_EQ(pupils.depth, 0);
            EXPECT_EQ(cell.alpha, 32);
            EXPECT_EQ(pupils.alpha, 32);
            // Five frames from a random start, 4 steps a second, forever.
            EXPECT_EQ(pupils.first_frame, phase);
            EXPECT_EQ(pupils.last_frame, phase + 4);
            EXPECT_EQ(pupils.anim_speed, 4);
            EXPECT_EQ(pupils.anim_bounce, 0);
            EXPECT_EQ(pupils.loops_left, -1);
            EXPECT_EQ(pupils.animating, 1);
            const bool awake = (board.cell_colour[i] & ACTIVATED) != 0;
            EXPECT_EQ(cell.frame, awake ? colour + 8 : colour + 1);
            EXPECT_EQ(pupils.active, awake ? 1 : 0);
        }
    // The buttons slid from rest into play, CONTINUE faded out, the counter faded in.
    for (int b = 0; b < COLOUR_COUNT; ++b) EXPECT_EQ(sprites[b]->y, button_play_y(b)) << b;
    EXPECT_EQ(sprites[SPR_CONTINUE]->alpha, 0);
    EXPECT_EQ(sprites[SPR_MOVES_PANEL]->alpha, 32);
    EXPECT_EQ(sprites[SPR_UNITS]->alpha, 32);
    // The buttons are lit but the region's colour is dimmed.
    EXPECT_LT(sprites[board.current_colour]->alpha, 32);

    board_hide_pupils();
    for (int i = 0; i < CELL_COUNT; ++i) EXPECT_EQ(sprites[SPR_PUPILS_BASE + i]->active, 0) << i;
}

uint8_t wave_colour;

TEST_F(BoardSpriteTest, TheWaveShowsOneRingPerFrameAndStopsOnACloseRequest) {
    // The whole board is the region; the new colour reaches ring k in frame k.
    fill(2, 2);
    board_deal();
    for (uint8_t& v : board.cell_colour) v = 2;
    board.cell_colour[START_CELL] = 2 | ACTIVATED;
    board.activated_count = 1;
    board_recolour(2);
    ASSERT_TRUE(board_full());
    // Every cell shows the board set here, whatever the random deal showed.
    for (int16_t i = 0; i < CELL_COUNT; ++i) cell_show(i, board.cell_colour[i]);
    const std::vector<int> d = distances(std::vector<bool>(CELL_COUNT, true));
    const int rings = *std::max_element(d.begin(), d.end()) + 1;

    std::vector<std::vector<int16_t>> frames;
    GamePlayer player;
    player.on_frame = [&](GamePlayer&) {
        std::vector<int16_t> shown(CELL_COUNT);
        for (int i = 0; i < CELL_COUNT; ++i) shown[i] = sprites[SPR_CELL_BASE + i]->frame;
        frames.push_back(shown);
    };
    wave_colour = 5;
    EXPECT_EQ(player.run([] {
        board_apply_colour(wave_colour);
        return 0;
    }), 0);
    ASSERT_EQ(static_cast<int>(frames.size()), rings);
    for (int k = 0; k < rings; ++k)
        for (int i = 0; i < CELL_COUNT; ++i)
            ASSERT_EQ(frames[k][i] == 5 + 8, d[i] <= k) << "frame " << k << " cell " << i;
    EXPECT_EQ(board.current_colour, 5);
    // The recolour wave's button highlight dims the chosen button one step a frame.
    EXPECT_EQ(sprites[5]->alpha, std::max(7, 32 - rings));

    // Right Shift in the middle: the wave stops at once, the colour keeps bit 7.
    frames.clear();
    quit_requested = 0;
    player.on_frame = [&](GamePlayer& p) {
        frames.emplace_back();
        if (p.frame == 3) p.press_key(KEY_RSHIFT);
    };
    wave_colour = 1;
    EXPECT_EQ(player.run([] {
        board_apply_colour(wave_colour);
        return 0;
    }), 0);
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(board.current_colour, 1 | ACTIVATED);
    EXPECT_EQ(board.activated_count, CELL_COUNT);
    quit_requested = 0;
}

TEST_F(BoardSpriteTest, TheDealFadesInOverSeventeenFramesAndStopsOnTheCloseButton) {
    std::vector<int> alphas;
    GamePlayer player;
    player.on_frame = [&](GamePlayer&) {
        if (sprites[SPR_CELL_BASE]->alpha > 0 || !alphas.empty()) alphas.push_back(sprites[SPR_CELL_BASE]->alpha);
    };
    EXPECT_EQ(player.run([] {
        board_deal();
        return 0;
    }), 0);
    std::vector<int> expected;
    for (int a = 2; a <= 32; a += 2) expected.push_back(a);
    EXPECT_EQ(alphas, expected);  // with the invisible a = 0 frame, 17 frames

    // The close button is a rectangle test on the last stylus position.
    sprite_create(SPR_CLOSE, button_picture, 16, 16, 232, 8);
    alphas.clear();
    quit_requested = 0;
    player.on_frame = [&](GamePlayer& p) {
        alphas.push_back(sprites[SPR_CELL_BASE]->alpha);
        if (sprites[SPR_CELL_BASE]->alpha == 10) p.tap_close();
    };
    EXPECT_EQ(player.run([] {
        board_deal();
        return 0;
    }), 0);
    EXPECT_EQ(quit_requested, 1);
    EXPECT_EQ(sprites[SPR_CELL_BASE]->alpha, 12);  // set for the next frame, which never came
    EXPECT_EQ(alphas.back(), 10);
    quit_requested = 0;
}

}  // namespace
