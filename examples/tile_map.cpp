// tile_map.cpp: a tile-map layer bigger than the screen, its tiles cut from a picture made in
// code, scrolled by the arrow keys.
//
// A tile map is a grid of 32-bit cells, each naming a tile of its tile set,
// a palette and a mirroring; the layer draws only the cells on screen.
// tileset_from_image cuts an 8-bit (IMAGE_INDEXED) picture into tiles in
// reading order; here the picture is a strip of four 16 x 16 tiles drawn
// into a pixel block with its own palette. Moving the layer's x and y scrolls
// the map: it drifts on its own, and an arrow key sends it that way.
#include <cstdint>
#include <cstdlib>
#include <handheld/handheld.h>

namespace tile_map {
using namespace handheld;

constexpr uint8_t LAYER_MAP = 0;
constexpr int TILE = 16, TILES = 4;
constexpr int COLUMNS = 40, ROWS = 40;  // 640 x 640 pixels
enum Tile : uint32_t { WATER, GRASS, SAND, TREE };

// The strip: water waves, grass blades, sand dots and a tree, in palette
// indices. The picture owns its blocks; the map's layer borrows the palette.
Image* make_strip(uint16_t*& palette) {
    auto* pixels = static_cast<uint8_t*>(std::malloc(TILE * TILE * TILES));
    palette = static_cast<uint16_t*>(std::calloc(256, sizeof(uint16_t)));
    if (!pixels || !palette) return nullptr;
    const uint16_t colours[] = {rgb565(40, 90, 200), rgb565(90, 150, 240), rgb565(60, 160, 60), rgb565(30, 110, 40),
                                rgb565(230, 210, 140), rgb565(190, 160, 100), rgb565(120, 80, 40)};
    for (int i = 0; i < 7; ++i) palette[i + 1] = colours[i];
    for (int t = 0; t < TILES; ++t)
        for (int y = 0; y < TILE; ++y)
            for (int x = 0; x < TILE; ++x) {
                uint8_t c = 0;
                if (t == WATER) c = (x + 2 * (y % 4 == 0)) % 8 < 2 && y % 8 < 2 ? 2 : 1;
                if (t == GRASS) c = (x * 7 + y * 3) % 11 == 0 ? 4 : 3;
                if (t == SAND) c = (x * 5 + y * 9) % 13 == 0 ? 6 : 5;
                if (t == TREE) c = (x - 8) * (x - 8) + (y - 6) * (y - 6) < 36 ? 4 : x >= 7 && x <= 8 && y > 10 ? 7 : 3;
                pixels[(t * TILE + y) * TILE + x] = c;
            }
    return image_make_indexed(pixels, palette, TILE, TILE * TILES, 1);
}

// An island: sand round grass round trees, water elsewhere.
uint32_t cell_at(int column, int row) {
    const int dx = column - COLUMNS / 2, dy = row - ROWS / 2, d = dx * dx + dy * dy;
    const uint32_t tile = d > 260 ? WATER : d > 180 ? SAND : (column * 3 + row * 5) % 7 == 0 ? TREE : GRASS;
    return tile | 1u << 12;  // a bit above the tile number keeps tile 0 from reading as an empty cell
}

int run() {
    engine_start();
    window_set_caption("A scrolling tile map");
    uint16_t* palette = nullptr;
    Image* strip = make_strip(palette);
    uint32_t count = 0;
    uint8_t* tiles = tileset_from_image(strip, TILE, TILE, &count);
    auto* cells = static_cast<uint32_t*>(std::malloc(COLUMNS * ROWS * sizeof(uint32_t)));
    if (!tiles || !cells || count != TILES) return 1;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) cells[r * COLUMNS + c] = cell_at(c, r);
    const LayerDesc desc = {LAYER_TILEMAP, IMAGE_INDEXED, COLUMNS * TILE, ROWS * TILE, TILE, TILE};
    layer_create_from_desc(LAYER_MAP, &desc, tiles, cells, palette);

    int32_t x = 0, y = 0, dx = 1, dy = 1;
    for (;;) {
        frame_sync();
        if (input.key_pressed[BUTTON_LEFT] || input.key_pressed[BUTTON_RIGHT]) {
            dx = input.key_pressed[BUTTON_LEFT] ? -2 : 2;
            dy = 0;
        }
        if (input.key_pressed[BUTTON_UP] || input.key_pressed[BUTTON_DOWN]) {
            dy = input.key_pressed[BUTTON_UP] ? -2 : 2;
            dx = 0;
        }
        // Keep the view inside the map, turning back at its edges.
        if (x + dx < 0 || x + dx > COLUMNS * TILE - SCREEN_WIDTH) dx = -dx;
        if (y + dy < 0 || y + dy > ROWS * TILE - screen_height) dy = -dy;
        x += dx;
        y += dy;
        layer_set_position(LAYER_MAP, -x, -y);
    }
}

}  // namespace tile_map

int main() { return tile_map::run(); }
