// console.cpp: the built-in console asset and the console's set-up.
#include <handheld/text/console.h>

#include <algorithm>
#include <array>

#include <handheld/image/image.h>
#include "text/utf8_impl.h"

namespace handheld {

uint8_t console_layer = NO_CONSOLE;
const uint32_t* console_charmap;
uint16_t console_columns, console_rows;
uint8_t console_colour;
uint32_t console_cells[CONSOLE_CELL_COUNT];
uint16_t console_palettes[CONSOLE_PALETTE_COUNT][16];

const uint16_t CONSOLE_COLOURS[CONSOLE_PALETTE_COUNT] = {
    0xFFFF, 0xF800, 0x07E0, 0x001F, 0xF81F, 0x07FF, 0xFFE0, 0xCE79, 0xA534, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

// A run of character codes shown by consecutive tiles with one mirroring.
struct CharRun {
    uint16_t first_code, last_code, first_tile;
    uint32_t mirror;
};

constexpr uint32_t LR = CELL_MIRROR_X, TB = CELL_MIRROR_Y, BOTH = CELL_MIRROR_X | CELL_MIRROR_Y;

// Several characters reuse a tile mirrored: ")" "(", ">" "<", "]" "[", ","
// the apostrophe, "O" the digit 0, "d" "p" "q" the "b", "u" the "n". DEL, no
// character of its own, shows the stand-in box.
constexpr CharRun CHAR_RUNS[] = {
    {33, 40, 1, 0},     {41, 41, 8, LR},      {42, 43, 9, 0},     {44, 44, 7, TB},      {45, 61, 11, 0},
    {62, 62, 26, LR},   {63, 78, 28, 0},      {79, 79, 14, 0},    {80, 92, 44, 0},      {93, 93, 55, LR},
    {94, 94, 57, 0},    {95, 95, 87, 0},      {96, 96, 7, 0},     {97, 99, 58, 0},      {100, 100, 59, LR},
    {101, 111, 61, 0},  {112, 112, 59, TB},   {113, 113, 59, BOTH}, {114, 116, 72, 0},  {117, 117, 70, BOTH},
    {118, 122, 75, 0},  {123, 123, 8, 0},     {124, 124, 80, 0},  {125, 125, 8, LR},    {126, 126, 81, 0},
    {127, 127, 88, 0},  {224, 224, 82, 0},    {231, 234, 83, 0},
};

constexpr std::array<uint32_t, CONSOLE_CHARMAP_SIZE> build_charmap() {
    std::array<uint32_t, CONSOLE_CHARMAP_SIZE> map{};
    for (const CharRun& run : CHAR_RUNS)
        for (uint32_t code = run.first_code; code <= run.last_code; ++code)
            map[code] = (run.first_tile + code - run.first_code) | run.mirror;
    return map;
}

constexpr auto CHARMAP = build_charmap();

// The asset's own palette: transparent, ink white, and a few greys. The
// console replaces it with its 16 palettes in console_set_colours.
const uint16_t ASSET_PALETTE[16] = {
    0x0000, 0xFFFF, 0xC618, 0x8410, 0x4208, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

constexpr int32_t CONSOLE_WIDTH = 240, CONSOLE_HEIGHT = 320;  // the console covers the whole screen

constexpr LayerDesc CONSOLE_DESC = {LAYER_TILEMAP, IMAGE_INDEXED, 192, 54, CONSOLE_TILE_SIZE, CONSOLE_TILE_SIZE};

}  // namespace


const TileMapAsset CONSOLE_ASSET = {
    CHARMAP.data(), CONSOLE_CHARMAP_SIZE, console_tiles, CONSOLE_TILE_BYTES, ASSET_PALETTE, &CONSOLE_DESC,
};

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

void console_create(int index, const TileMapAsset* asset) {
    console_layer = static_cast<uint8_t>(index);
    // The layer only reads its tiles, cells and palette.
    layer_create_from_desc(index, asset->desc, const_cast<uint8_t*>(asset->tiles),
                           const_cast<uint32_t*>(asset->cells), const_cast<uint16_t*>(asset->palette));
    Layer& layer = layers[index];
    console_charmap = static_cast<const uint32_t*>(layer.cells);
    layer.cells = console_cells;
    console_clear();  // the cells the previous console used

    const int32_t tw = layer.tile_width, th = layer.tile_height;
    layer.width = CONSOLE_WIDTH;
    layer.height = CONSOLE_HEIGHT;
    // A zero tile size makes an empty console rather than a division by zero.
    console_columns = static_cast<uint16_t>(tw > 0 ? layer.width / tw : 0);
    console_rows = static_cast<uint16_t>(th > 0 ? layer.height / th : 0);
    layer.map_columns = console_columns;
    layer.map_rows = console_rows;
    console_colour = 0;
}

int console_cell_limit() {
    return std::min(static_cast<int>(console_columns) * console_rows, CONSOLE_CELL_COUNT);
}

void console_clear() { std::fill_n(console_cells, console_cell_limit(), 0u); }

void console_set_colours(int index) {
    Layer& layer = layers[index];
    for (int i = 0; i < CONSOLE_PALETTE_COUNT; ++i) {
        layer.tile_palettes[i] = console_palettes[i];
        console_palettes[i][1] = CONSOLE_COLOURS[i];
    }
    console_colour = 0;
}

size_t console_decode_utf8(const char* utf8, char* out, size_t out_size) {
    const uint32_t* map = console_layer == NO_CONSOLE ? CONSOLE_ASSET.cells : console_charmap;
    return utf8_detail::decode(utf8, out, out_size, CONSOLE_STAND_IN, [map](uint32_t code) { return map[code] != 0; });
}

void console_init(int index) {
    console_create(index, &CONSOLE_ASSET);
    console_set_colours(index);
}

}  // namespace handheld
