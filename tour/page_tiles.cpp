// page_tiles.cpp: two tile-map layers scrolling at different speeds over a
// sky, and a status block printed into the console in several colours.
//
// The tiles come from one GIF strip of eight 16 x 16 tiles. A tile map wants
// them as a tile set of 8-bit tiles, each behind a header byte, so the page
// copies them out of the decoded picture. Clouds, hills and bushes are drawn
// once and mirrored by their cells; two extra palettes recolour flowers and
// a bush without another tile. Blocks come from the tracked allocations, so
// the tour frees them all at once when the page is left.
#include <cstring>
#include <initializer_list>

#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include <handheld/platform/tracked.h>
#include <handheld/render/layer.h>
#include <handheld/render/tilemap.h>
#include <handheld/render/vector.h>
#include <handheld/text/console.h>
#include "tour/pictures.h"
#include "tour/tour.h"

namespace tour {

using namespace handheld;

namespace {

constexpr uint8_t LAYER_SKY = 3, LAYER_FAR = 4, LAYER_NEAR = 5, LAYER_PANEL = 6;
constexpr int TILE = 16, TILE_COUNT = 8, COLUMNS = 32, ROWS = 10, PERIOD = 16 * TILE;  // the map repeats every 16 columns
constexpr int TILE_BYTES = TILE * TILE + 1;
constexpr uint16_t ROW_TITLE = 31, ROW_MAPS = 33, ROW_MIRRORED = 35, ROW_PALETTE = 37, ROW_TRACKED = 39, ROW_TIME = 41,
                   ROW_CELL = 43, ROW_CONSOLE = 45, ROW_INKS = 47;  // console rows of the status block
constexpr int LINE_WIDTH = 38;                                   // console cells of a status line
enum Tile : uint32_t { CLOUD, SLOPE, HILL, GRASS, SOIL, FLOWER, CRATE, BUSH };
constexpr uint8_t OPAQUE_TILES[TILE_COUNT] = {0, 0, 1, 0, 1, 0, 1, 0};
constexpr LayerDesc MAP_DESC = {LAYER_TILEMAP, IMAGE_INDEXED, COLUMNS * TILE, ROWS * TILE, TILE, TILE};

// A cell: bit 12 keeps tile 0 from reading as an empty cell.
constexpr uint32_t cell(uint32_t tile, uint32_t palette = 0, bool mirror = false) {
    return tile | 1u << 12 | (mirror ? CELL_MIRROR_X : 0) | palette << CELL_PALETTE_SHIFT;
}

// One period of each map, 16 columns by 10 rows; ' ' is an empty cell.
//   far:  c/C cloud halves, / and \ slopes, # hill
//   near: g grass, s soil, f and F flowers (palettes 0 and 1), x crate,
//         b/B and a/A bush halves (palettes 0 and 2)
constexpr const char* FAR_ROWS[ROWS] = {
    "                ", "  cC         cC ", "         cC     ", "                ", "                ",
    "   /\\           ", "  /##\\    /\\    ", " /####\\  /##\\   ", "################", "################"};
constexpr const char* NEAR_ROWS[ROWS] = {
    "                ", "                ", "                ", "                ", "                ",
    "                ", "       x        ", " f  F  xx bB aA ", "gggggggggggggggg", "ssssssssssssssss"};

uint32_t far_cell(char c) {
    switch (c) {
        case 'c': return cell(CLOUD);
        case 'C': return cell(CLOUD, 0, true);
        case '/': return cell(SLOPE);
        case '\\': return cell(SLOPE, 0, true);
        case '#': return cell(HILL);
        default: return 0;
    }
}

uint32_t near_cell(char c) {
    switch (c) {
        case 'g': return cell(GRASS);
        case 's': return cell(SOIL);
        case 'f': return cell(FLOWER);
        case 'F': return cell(FLOWER, 1);
        case 'x': return cell(CRATE);
        case 'b': return cell(BUSH);
        case 'B': return cell(BUSH, 0, true);
        case 'a': return cell(BUSH, 2);
        case 'A': return cell(BUSH, 2, true);
        default: return 0;
    }
}

// The cells of a map from its rows, the period repeated across the map.
uint32_t* cells_from(const char* const rows[ROWS], uint32_t (*to_cell)(char)) {
    auto* cells = static_cast<uint32_t*>(mem_alloc_tracked(COLUMNS * ROWS * 4, 'T', 'C'));
    if (!cells) return nullptr;
    std::memset(cells, 0, COLUMNS * ROWS * 4);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) cells[r * COLUMNS + c] = to_cell(rows[r][c % 16]);
    return cells;
}

// The tile set: each tile's header byte, then its 256 palette indices.
uint8_t* tiles_from(const Image& strip) {
    auto* tiles = static_cast<uint8_t*>(mem_alloc_tracked(TILE_COUNT * TILE_BYTES, 'T', 'T'));
    if (!tiles) return nullptr;
    const auto* pixels = static_cast<const uint8_t*>(strip.pixels);
    for (int t = 0; t < TILE_COUNT; ++t) {
        uint8_t* tile = tiles + t * TILE_BYTES;
        tile[0] = OPAQUE_TILES[t] ? TILE_OPAQUE : 0;
        for (int y = 0; y < TILE; ++y) std::memcpy(tile + 1 + y * TILE, pixels + y * strip.width + t * TILE, TILE);
    }
    return tiles;
}

// A palette with each colour's channels moved: 1 swaps red and blue (red
// petals turn blue), 2 swaps red and green (a green bush turns autumn orange).
uint16_t* palette_from(const uint16_t* base, int variant) {
    auto* out = static_cast<uint16_t*>(mem_alloc_tracked(256 * 2, 'T', 'P'));
    if (!out) return nullptr;
    for (int i = 0; i < 256; ++i) {
        const int r = base[i] >> 11, g = (base[i] >> 5) & 63, b = base[i] & 31;
        if (i == 0 || variant == 0) out[i] = base[i];
        else if (variant == 1) out[i] = static_cast<uint16_t>(b << 11 | g << 5 | r);
        else out[i] = static_cast<uint16_t>((g >> 1) << 11 | (r << 1) << 5 | b);
    }
    return out;
}

Image* strip = nullptr;
bool paused = false;

void enter() {
    paused = false;
    vector_layer_create(LAYER_SKY);
    layers[LAYER_SKY].depth = 60;
    layers[LAYER_SKY].clip = CLIP_PAGE;
    vector_add_gradient(LAYER_SKY, 0, PAGE_TOP, SCREEN_WIDTH - 1, 181, rgb565(120, 180, 240), rgb565(230, 240, 250), 32);
    vector_add_circle(LAYER_SKY, 196, 52, 14, rgb565(255, 206, 54), rgb565(255, 236, 150), 32);

    strip = image_from_gif(TOUR_TILES.data, TOUR_TILES.size);
    if (!strip) return;
    uint8_t* tiles = tiles_from(*strip);
    uint16_t* palettes[3] = {palette_from(strip->palette, 0), palette_from(strip->palette, 1),
                             palette_from(strip->palette, 2)};
    const struct { uint8_t layer; const char* const* rows; uint32_t (*to_cell)(char); uint16_t depth; } maps[] = {
        {LAYER_FAR, FAR_ROWS, far_cell, 50}, {LAYER_NEAR, NEAR_ROWS, near_cell, 40}};
    for (const auto& m : maps) {
        uint32_t* cells = cells_from(m.rows, m.to_cell);
        if (!tiles || !cells || !palettes[2]) continue;
        layer_create_from_desc(m.layer, &MAP_DESC, tiles, cells, palettes[0]);
        for (int p = 1; p < 3; ++p) layers[m.layer].tile_palettes[p] = palettes[p];
        layers[m.layer].depth = m.depth;
        layers[m.layer].clip = CLIP_PAGE;
        layer_set_position(m.layer, 0, PAGE_TOP);
    }

    // The panel behind the status block.
    vector_layer_create(LAYER_PANEL);
    layers[LAYER_PANEL].depth = 30;
    vector_add_rect(LAYER_PANEL, 0, 182, SCREEN_WIDTH - 1, PAGE_BOTTOM, 2, rgb565(72, 44, 92), rgb565(24, 16, 30), 32);
}

void frame(uint32_t t) {
    static int32_t scroll = 0;
    if (t == 0) scroll = 0;
    if (input.stylus_pressed && input.stylus_y < 182) paused = !paused;
    if (!paused) ++scroll;  // the frames the scene has run: its clock stops while it is paused
    // The near map moves a pixel a frame, the far one half as fast; both wrap at the period.
    layer_set_position(LAYER_FAR, -((scroll / 2) % PERIOD), PAGE_TOP);
    layer_set_position(LAYER_NEAR, -(scroll % PERIOD), PAGE_TOP);

    uint32_t tracked_bytes = 0;
    for (uint32_t i = 0; i < tracked_allocations.tracked_count; ++i) tracked_bytes += tracked_allocations.tracked[i].size;
    // A line a row apart, so descenders never touch the line below; the lines
    // whose values change are cleared to the row's end first.
    for (const uint16_t row : {ROW_MAPS, ROW_TRACKED, ROW_TIME, ROW_CELL}) tour_print_field(2, row, 7, LINE_WIDTH, "");
    console_print(2, ROW_TITLE, "%c6TWO TILE MAPS%c7 of %d x %d cells", COLUMNS, ROWS);
    console_print(2, ROW_MAPS, "far x %c5-%03d%c7 half, near %c5-%03d%c7 full", static_cast<int>(-layers[LAYER_FAR].x),
                  static_cast<int>(-layers[LAYER_NEAR].x));
    console_print(2, ROW_MIRRORED, "%c2mirrored%c7 clouds, slopes, bushes");
    console_print(2, ROW_PALETTE, "palette %c31%c7 blue flowers, %c12%c7 autumn bush");
    console_print(2, ROW_TRACKED, "tracked blocks %c6%d%c7, %c6%d%c7 bytes", static_cast<int>(tracked_allocations.tracked_count),
                  static_cast<int>(tracked_bytes));
    console_print(2, ROW_TIME, "time %c0%f1%c7 s   %s", scroll / 40.0, paused ? "paused, tap to go on" : "tap the scene to pause");
    console_print(2, ROW_CELL, "a mirrored cloud cell: %c6%x", far_cell('C'));
    console_print(2, ROW_CONSOLE, "console %c5%d%c7 x %c5%d%c7 cells of 6 x 6", console_columns, console_rows);
    console_print(2, ROW_INKS, "%c8inks %c00 %c11 %c22 %c33 %c44 %c55 %c66 %c77 %c88");
}

void leave() {
    image_free(strip);
    strip = nullptr;
}

}  // namespace

const Page TILES_PAGE = {"Tiles and console", enter, frame, leave};

}  // namespace tour
