// outside_game.cpp: a small game written against the installed engine as an
// outside developer writes one: a single include, its own globals named like
// some of the engine's, pictures loaded from files by path, a tile map cut
// from an embedded picture strip. It runs a few frames on a virtual clock
// (the frame loop's seams) under the dummy video driver, saves the screen as
// a PNG file and reads it back.
// Usage: outside_game <picture.png> <picture.jpg> <screenshot.png>
#include <handheld/handheld.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "breakout_pictures.h"

// The game's own globals. The engine keeps its tables of these names in its
// namespace (handheld::input, handheld::sprites, ...), so both sets link.
int input = 3;                  // lives left
int sprites[4] = {1, 2, 3, 4};  // bricks left per row
const char* layers = "bricks";  // the name of the level
int fonts = 2;                  // score digits shown
double viewport = 0.5;          // the paddle's speed
int frame_rate = 60;            // what the game's own timing assumes

namespace breakout {

using namespace handheld;  // the engine's names, for the game's own code below

// Each reading of the clock moves it on by a millisecond, as a real clock
// would while the frame loop spins out the last millisecond before a frame.
uint32_t now_ms = 0;
uint32_t virtual_ticks() { return now_ms++; }
void virtual_delay(uint32_t ms) { now_ms += ms; }

int fail(const char* what) {
    std::printf("outside game: %s\n", what);
    return 1;
}

int run(const char* png_path, const char* jpeg_path, const char* shot_path) {
    frame_seams.get_ticks = virtual_ticks;
    frame_seams.delay = virtual_delay;
    engine_start();
    window_set_caption("breakout");

    Image* ball = image_load(png_path);
    if (ball == nullptr) return fail("the PNG did not load from its file");
    if (!layer_load(0, jpeg_path)) return fail("the JPEG did not load from its file as a layer");
    handheld::layers[0].depth = 1000;  // the background, behind the bricks and the ball

    // A row of bricks: a tile map over the tiles of an embedded strip.
    Image* strip = image_from_gif(BRICKS.data, BRICKS.size);
    uint32_t tile_count = 0;
    uint8_t* tiles = tileset_from_image(strip, 16, 16, &tile_count);
    if (tiles == nullptr || tile_count == 0) return fail("no tile set from the strip");
    static uint32_t cells[15];
    for (uint32_t i = 0; i < 15; ++i) cells[i] = 1 + i % tile_count;  // tile 0 shows as an empty cell
    const LayerDesc bricks = {LAYER_TILEMAP, IMAGE_INDEXED, 240, 16, 16, 16};
    layer_create_from_desc(1, &bricks, tiles, cells, const_cast<uint16_t*>(strip->palette));
    handheld::layers[1].y = 40;
    handheld::layers[1].depth = 500;
    if (sprite_create(0, ball, static_cast<int16_t>(ball->width), static_cast<int16_t>(ball->height), 120, 160) ==
        nullptr)
        return fail("no sprite");
    for (int frame = 0; frame < 3; ++frame) frame_sync();
    if (handheld::input.stylus_down) return fail("a stylus that was never pressed reads as down");

    if (!screen_save_png(shot_path)) return fail("the screen was not saved");
    Image* shot = image_load(shot_path);
    if (shot == nullptr) return fail("the screenshot did not load back");
    if (shot->width != SCREEN_WIDTH || shot->height != screen_height) return fail("the screenshot has another size");
    if (std::memcmp(shot->pixels, ScreenBuffer, SCREEN_WIDTH * screen_height * sizeof(uint16_t)) != 0)
        return fail("the screenshot read back differs from the screen");
    image_free(shot);
    layer_free_all();
    std::free(tiles);

    // The game's own globals kept their values beside the engine's tables.
    if (::input != 3 || ::sprites[3] != 4 || std::strcmp(::layers, "bricks") != 0 || ::fonts != 2 ||
        ::viewport != 0.5 || ::frame_rate != 60)
        return fail("the game's own globals changed");
    if (handheld::frame_rate != 40 || handheld::viewport.x1 != SCREEN_WIDTH - 1) return fail("the engine's tables changed");
    std::puts("outside game: ok");
    return 0;
}

}  // namespace breakout

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <picture.png> <picture.jpg> <screenshot.png>\n", argv[0]);
        return 2;
    }
    return breakout::run(argv[1], argv[2], argv[3]);
}
