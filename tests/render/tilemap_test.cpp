// tilemap_test.cpp: tile-map layers and the console's set-up: the visible
// column and row ranges, mirrored and coloured cells, empty cells, the
// built-in console asset and console_clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <handheld/platform/frame.h>
#include <handheld/render/layer.h>
#include <handheld/render/sprite.h>
#include <handheld/render/tilemap.h>
#include <handheld/text/console.h>
#include <handheld/render/blit.h>
#include "support/engine_reset.h"

using namespace handheld;

namespace {

// No test colour here equals this value: the range test's palettes, for instance, use multiples of
// 0x0800. A pixel holding it was therefore not drawn by a cell.
constexpr uint16_t BACKGROUND = 0x1234;

class TilemapTest : public test_support::EngineTest {
protected:
    // The colour is set after the base set-up, so nothing the base does can overwrite it.
    void SetUp() override {
        EngineTest::SetUp();
        background_colour = BACKGROUND;
    }
    // Reads the row-major screen without a range check, so callers must keep x below SCREEN_WIDTH
    // and y below 320.
    static uint16_t pixel(int x, int y) { return ScreenBuffer[y * SCREEN_WIDTH + x]; }
};

// ---------------------------------------------------------------------------
// Visible ranges: a 240 x 320 map of solid 6 x 6 tiles, column c in palette
// c % 16, so every screen pixel tells which column (if any) drew it.
// ---------------------------------------------------------------------------

struct RangeCase {
    const char* name;
    int32_t x, y;
    // A last index below the first, such as 0 to -1, means that nothing is drawn.
    int first_col, last_col, first_row, last_row;  // inclusive ranges drawn
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class TilemapRangeTest : public TilemapTest, public ::testing::WithParamInterface<RangeCase> {};

// 240 / 6 gives 40 columns, but 320 / 6 leaves a remainder: 53 whole rows cover 318 lines, so at
// the origin the last two screen lines stay background.
constexpr LayerDesc MAP_DESC = {LAYER_TILEMAP, 1, 240, 320, 6, 6};

// Two 6 x 6 tiles: tile 0 left empty, tile 1 opaque with every pixel index 1.
uint8_t* solid_tiles() {
    // A tile takes 37 bytes, a header and 36 pixels, so tile 1 starts at byte 37 and its pixels at
    // 38. The array is static because the returned pointer is used after this function ends.
    static std::array<uint8_t, 2 * 37> tiles{};
    tiles[37] = TILE_OPAQUE;
    std::fill(tiles.begin() + 38, tiles.end(), 1);
    return tiles.data();
}

// Builds a map whose colours identify the columns, then works out for each screen pixel which cell
// covers it and expects either that column's colour or the background.
TEST_P(TilemapRangeTest, DrawsExactlyTheVisibleColumnsAndRows) {
    const RangeCase& c = GetParam();
    uint8_t* tiles = solid_tiles();
    // The layer is given pointers into these arrays, so they are static and outlive the test body.
    static std::array<std::array<uint16_t, 2>, 16> palettes;
    static std::vector<uint32_t> cells(40 * 53);
    // Entry 1 runs from 0x0800 for palette 0 to 0x8000 for palette 15, so all sixteen inks differ.
    for (int i = 0; i < 16; ++i) palettes[i] = {0, static_cast<uint16_t>(0x0800 * (i + 1))};
    // The tile number sits in the low bits and the palette in bits 27 to 30. Column 39 takes
    // palette 39 % 16 = 7, which gives the cell 0x38000001.
    for (int r = 0; r < 53; ++r)
        for (int col = 0; col < 40; ++col) cells[r * 40 + col] = 1u | static_cast<uint32_t>(col % 16) << 27;
    layer_create_from_desc(3, &MAP_DESC, tiles, cells.data(), palettes[0].data());
    // Creation receives only palette 0, so the other fifteen are attached by hand before the frame
    // is composed.
    for (int i = 1; i < 16; ++i) layers[3].tile_palettes[i] = palettes[i].data();
    layer_set_position(3, c.x, c.y);
    compose_frame(0, 1023);

    for (int sy = 0; sy < 320; ++sy)
        for (int sx = 0; sx < SCREEN_WIDTH; ++sx) {
            // Integer division rounds towards zero, which would put screen column 0 of a map at x
            // = 3 into column 0. Adding 600, or 100 tiles, first makes it (0 - 3 + 600) / 6 - 100
            // = -1, left of the map. The sums for the positions of two thousand million still fit
            // in 32 bits.
            const int col = (sx - c.x + 600) / 6 - 100, row = (sy - c.y + 600) / 6 - 100;
            const bool drawn = col >= c.first_col && col <= c.last_col && row >= c.first_row && row <= c.last_row;
            // The palette is looked up only for a drawn pixel, so a negative column never becomes
            // an array index.
            const uint16_t want = drawn ? palettes[col % 16][1] : BACKGROUND;
            // The assertion ends the test at the first wrong pixel, which avoids a failure message
            // for each of the others.
            ASSERT_EQ(pixel(sx, sy), want) << "screen (" << sx << ", " << sy << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TilemapRangeTest,
    ::testing::Values(RangeCase{"AtOrigin", 0, 0, 0, 39, 0, 52},
                      // Column 0 lies wholly off the left; column 1 starts at screen column -1.
                      RangeCase{"LeftBySeven", -7, 0, 1, 39, 0, 52},
                      // Column 39 (screen 237-242) is only partly visible and not drawn.
                      RangeCase{"RightByThree", 3, 0, 0, 38, 0, 52},
                      // Row 52 (screen 315-320) is partly visible and drawn.
                      RangeCase{"DownByThree", 0, 3, 0, 39, 0, 52},
                      RangeCase{"UpByFive", 0, -5, 0, 39, 0, 52},
                      RangeCase{"FarOffLeft", -2000000000, 0, 0, -1, 0, 52},
                      RangeCase{"FarOffBelow", 0, 2000000000, 0, 39, 0, -1}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// A map smaller than the screen and placed inside it keeps every cell: a
// 10 x 5 map of 6 x 6 tiles at (100, 250) draws all 60 x 30 of its pixels.
TEST_F(TilemapTest, SmallMapInsideTheScreenDrawsEveryCell) {
    uint8_t* tiles = solid_tiles();
    static std::array<uint16_t, 2> palette = {0, 0xFFE0};
    static std::array<uint32_t, 10 * 5> cells;
    // The value 1 selects tile 1 with palette 0 and no mirroring.
    cells.fill(1);
    constexpr LayerDesc SMALL = {LAYER_TILEMAP, 1, 60, 30, 6, 6};
    layer_create_from_desc(3, &SMALL, tiles, cells.data(), palette.data());
    layer_set_position(3, 100, 250);
    compose_frame(0, 1023);
    for (int sy = 0; sy < 320; ++sy)
        for (int sx = 0; sx < SCREEN_WIDTH; ++sx) {
            // The upper bounds are exclusive: 100 + 60 = 160 and 250 + 30 = 280.
            const bool inside = sx >= 100 && sx < 160 && sy >= 250 && sy < 280;
            ASSERT_EQ(pixel(sx, sy), inside ? 0xFFE0 : BACKGROUND) << "screen (" << sx << ", " << sy << ")";
        }
}

// With a tile size of zero, the number of columns and rows cannot be found by dividing the map
// size by it. The layer must still be accepted and leave the whole screen as background.
TEST_F(TilemapTest, ZeroTileSizeDrawsNothing) {
    static uint32_t cells[4] = {1, 1, 1, 1};
    static uint8_t tiles[2] = {TILE_OPAQUE, 1};
    static uint16_t palette[2] = {0, 0xFFFF};
    const LayerDesc zero = {LAYER_TILEMAP, 1, 240, 320, 0, 0};
    layer_create_from_desc(2, &zero, tiles, cells, palette);
    compose_frame(0, 1023);
    EXPECT_TRUE(std::all_of(ScreenBuffer, ScreenBuffer + SCREEN_WIDTH * 320, [](uint16_t p) { return p == BACKGROUND; }));
}

// ---------------------------------------------------------------------------
// Cells on the built-in console: mirroring, palettes and empty cells
// ---------------------------------------------------------------------------

struct CellCase {
    const char* name;
    // Bits below 12 hold the tile number, bit 25 mirrors left to right, bit 26 mirrors top to
    // bottom and bits 27 to 30 pick the palette. The cases below show that the remaining bits have
    // no effect.
    uint32_t cell;
    // With -1 the test expects background throughout and does not look at the mirror flags or the
    // palette.
    int tile;  // -1: nothing drawn
    bool flip_x, flip_y;
    int palette;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class ConsoleCellTest : public TilemapTest, public ::testing::WithParamInterface<CellCase> {};

// Puts one cell on an otherwise empty console and compares its 36 screen pixels with the tile
// data, read in mirrored order where the case asks for it.
TEST_P(ConsoleCellTest, DrawsTheTileMirroredInItsPalette) {
    const CellCase& c = GetParam();
    console_init(5);
    // The cell is written after console_init, which empties the cells and would erase it. Index 41
    // lies off the origin, so a mix-up of row and column offsets would show.
    console_cells[40 + 1] = c.cell;  // row 1, column 1: screen (6, 6)
    compose_frame(0, 1023);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            uint16_t want = BACKGROUND;
            if (c.tile >= 0) {
                // Mirroring reads the tile from the far side: with flip_x, screen column 0 takes
                // tile column 5.
                const int sx = c.flip_x ? 5 - x : x, sy = c.flip_y ? 5 - y : y;
                // Tile 8 starts at byte 296 and its pixels at 297. A zero pixel leaves the
                // background visible, because the console tiles do not carry the opaque header.
                if (console_tiles[c.tile * 37 + 1 + sy * 6 + sx]) want = CONSOLE_COLOURS[c.palette];
            }
            ASSERT_EQ(pixel(6 + x, 6 + y), want) << "tile pixel (" << x << ", " << y << ")";
        }
}

// The palette is the cell shifted right by 27: 0x18000000 gives 3 and 0x10000000 gives 2. If bit
// 31 counted, 0x90000000 would give 18, beyond the sixteen palettes. The last two cases have tile
// number 0, which draws nothing whatever the other bits say.
INSTANTIATE_TEST_SUITE_P(
    Cells, ConsoleCellTest,
    ::testing::Values(CellCase{"Plain", 0x0000008, 8, false, false, 0},
                      CellCase{"MirroredLeftRight", 0x2000008, 8, true, false, 0},
                      CellCase{"MirroredTopBottom", 0x4000007, 7, false, true, 0},
                      CellCase{"TurnedByAHalf", 0x6000046, 70, true, true, 0},
                      CellCase{"PaletteThreeIsBlue", 0x18000000 | 30, 30, false, false, 3},
                      CellCase{"BitThirtyOneIgnored", 0x80000000u | 0x10000000 | 30, 30, false, false, 2},
                      CellCase{"BitsTwelveToTwentyThreeIgnored", 0x00FFF000 | 30, 30, false, false, 0},
                      CellCase{"OnlyMirrorAndPaletteBits", 0x7E000000, -1, false, false, 0},
                      CellCase{"OnlyUnreadBits", 0x81000000u, -1, false, false, 0}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(TilemapTest, HalfAlphaBlendsTheInk) {
    console_init(5);
    layers[5].alpha = 16;
    // 0x10000000 is 2 << 27, hence the colour at index 2 in the expected blend.
    console_cells[0] = 30 | 0x10000000;  // "A" in green: its top-left pixel is empty, (1, 0) is ink
    background_colour = 0;
    compose_frame(0, 1023);
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_EQ(pixel(1, 0), blend565(0, CONSOLE_COLOURS[2], 16));
}

// ---------------------------------------------------------------------------
// The built-in console asset and set-up
// ---------------------------------------------------------------------------

TEST_F(TilemapTest, BuiltInAssetHasTheConsoleLayout) {
    const LayerDesc& d = *CONSOLE_ASSET.desc;
    EXPECT_EQ(d.kind, LAYER_TILEMAP);
    EXPECT_EQ(d.format, 1u);
    EXPECT_EQ(d.width, 192u);
    EXPECT_EQ(d.height, 54u);
    EXPECT_EQ(d.tile_width, 6u);
    EXPECT_EQ(d.tile_height, 6u);
    // 192 / 6 = 32 columns times 54 / 6 = 9 rows makes 288 cells.
    EXPECT_EQ(CONSOLE_ASSET.cell_count, 288u);
    EXPECT_EQ(CONSOLE_ASSET.tile_bytes, 3293u);  // 89 tiles of a header byte and 36 pixels
    for (int t = 0; t < CONSOLE_TILE_COUNT; ++t) {
        EXPECT_EQ(console_tiles[t * 37], 0) << "header of tile " << t;
        int ink = 0;
        for (int p = 1; p < 37; ++p) {
            // Pixels must be 0 or 1, as the console's palettes are checked only for a single ink
            // at entry 1. The bound also lets the sum below serve as a count of ink pixels.
            ASSERT_LE(console_tiles[t * 37 + p], 1) << "tile " << t;
            ink += console_tiles[t * 37 + p];
        }
        // Comparing the two conditions checks both directions: tile 0 must have no ink and every
        // other tile must have some.
        EXPECT_EQ(ink == 0, t == 0) << "only tile 0 is blank: tile " << t;
    }
}

TEST_F(TilemapTest, CharacterTableNamesTheTilesAndMirrors) {
    const uint32_t LR = CELL_MIRROR_X, TB = CELL_MIRROR_Y;
    struct Entry {
        int code;
        uint32_t cell;
    };
    // Similar shapes share a tile: '0' and 'O' both use 14, the comma is the backquote's tile 7
    // upside down, and 'd', 'p' and 'q' are mirrored forms of 59. The whole word is compared, so
    // stray palette bits would fail too.
    const Entry entries[] = {
        {'!', 1},       {'(', 8},        {')', 8 | LR},       {'*', 9},        {',', 7 | TB},  {'-', 11},
        {'0', 14},      {'=', 27},       {'>', 26 | LR},      {'?', 28},       {'N', 43},      {'O', 14},
        {'P', 44},      {'[', 55},       {']', 55 | LR},      {'\\', 56},      {'^', 57},      {'`', 7},
        {'a', 58},      {'c', 60},       {'d', 59 | LR},      {'e', 61},       {'o', 71},      {'p', 59 | TB},
        {'q', 59 | LR | TB}, {'r', 72},  {'t', 74},           {'u', 70 | LR | TB}, {'v', 75},  {'z', 79},
        {'{', 8},       {'|', 80},       {'}', 8 | LR},       {'~', 81},       {224, 82},      {231, 83},
        {234, 86},      {'_', 87},       {127, 88},
    };
    // The asset's cells act as a table indexed by character code, not as a picture of a screen.
    const uint32_t* map = CONSOLE_ASSET.cells;
    for (const Entry& e : entries) EXPECT_EQ(map[e.code], e.cell) << "code " << e.code;
    // Every other code, including the controls and the space, is empty; DEL shows the stand-in.
    for (int code = 0; code < CONSOLE_CHARMAP_SIZE; ++code) {
        const bool shown = (code >= 33 && code <= 127) || code == 224 || (code >= 231 && code <= 234);
        // This compares only empty against not empty, which also covers the codes that the list
        // above leaves out.
        EXPECT_EQ(map[code] != 0, shown) << "code " << code;
    }
}

TEST_F(TilemapTest, ConsoleCoversTheScreen) {
    console_init(7);
    const Layer& layer = layers[7];
    EXPECT_EQ(console_layer, 7);
    EXPECT_EQ(layer.kind, LAYER_TILEMAP);
    // The pointers must be equal, not just the contents: tests that write straight into
    // console_cells rely on the layer reading that same array.
    EXPECT_EQ(layer.cells, console_cells);
    EXPECT_EQ(console_charmap, CONSOLE_ASSET.cells);
    EXPECT_EQ(layer.width, 240);
    EXPECT_EQ(layer.height, 320);
    EXPECT_EQ(console_columns, 40);
    // 320 / 6 rounds down to 53, so the last two screen lines lie below the final text row.
    EXPECT_EQ(console_rows, 53);
    EXPECT_EQ(layer.map_columns, 40);
    EXPECT_EQ(layer.map_rows, 53);
    for (int i = 0; i < 16; ++i) {
        // The layer points at the console's own palettes, so a later change to console_palettes
        // reaches the screen.
        EXPECT_EQ(layer.tile_palettes[i], console_palettes[i]);
        EXPECT_EQ(console_palettes[i][1], CONSOLE_COLOURS[i]);
    }
}

TEST_F(TilemapTest, ClearLeavesOnlyWhatLiesUnder) {
    console_init(2);
    // %c followed by a digit takes no argument here, unlike in printf; 99 belongs to %d.
    console_print(0, 0, "%c3Status: %d", 99);
    console_print(10, 52, "bottom row");
    compose_frame(0, 1023);
    // Without this check the test could pass on a console that never drew anything.
    ASSERT_TRUE(std::any_of(ScreenBuffer, ScreenBuffer + SCREEN_WIDTH * 320, [](uint16_t p) { return p != BACKGROUND; }));
    console_clear();
    // The frame is composed again because ScreenBuffer would otherwise still show the printed
    // text.
    compose_frame(0, 1023);
    EXPECT_TRUE(std::all_of(console_cells, console_cells + CONSOLE_CELL_COUNT, [](uint32_t c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(ScreenBuffer, ScreenBuffer + SCREEN_WIDTH * 320, [](uint16_t p) { return p == BACKGROUND; }));
}

TEST_F(TilemapTest, RecreatingTheConsoleEmptiesItsCells) {
    console_init(2);
    console_print(0, 52, "%c4x");
    // A non-zero colour is set so that the return to 0 can be seen.
    console_colour = 6;
    console_init(4);
    // Index 2080 is the first cell of the last row, so clearing that stops short of the final row
    // fails here.
    EXPECT_EQ(console_cells[52 * 40], 0u);
    EXPECT_EQ(console_colour, 0);
    EXPECT_EQ(console_layer, 4);
}

}  // namespace
