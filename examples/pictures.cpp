// pictures.cpp: pictures read from PNG, JPEG and GIF files by path, as a layer and as sprites, and
// what a failed load says.
//
// layer_load makes a layer of a picture file and image_load an Image for
// sprites; both tell a GIF, PNG or JPEG file by its first bytes, whatever
// its name, and read only a regular file of a sane size. A PNG's alpha plane
// blends each pixel over what lies behind it. A load that fails leaves the
// layer free or returns null, and load_failure_reason says why in a few
// words. The files lie beside the program (handheld_add_game's ASSETS copy
// them there, and pack them into the page's file system in the browser).
#include <cstdint>
#include <cstdio>
#include <handheld/handheld.h>

namespace pictures {
using namespace handheld;

constexpr uint8_t LAYER_PHOTO = 0, LAYER_STRIPES = 1, LAYER_TEXT = 2;
constexpr int16_t ROCKET_WIDTH = 48, ROCKET_HEIGHT = 32;  // a frame of rocket.gif

int run() {
    engine_start();
    window_set_caption("Pictures from files");
    background_colour = rgb565(30, 30, 40);
    text_layer_create(LAYER_TEXT);
    TextFormat note;
    note.font = 1;
    note.colour = rgb565(230, 230, 230);

    // A JPEG as a layer, across the top of the screen.
    const int photo = layer_load(LAYER_PHOTO, "landscape.jpg");
    layers[LAYER_PHOTO].depth = 500;
    text_put(LAYER_TEXT, 0, 6, 140, 234, 152, photo ? "landscape.jpg: a JPEG on a layer" : load_failure_reason(), note);

    // Stripes, and over them a PNG whose every pixel has its own opacity.
    layer_create_rgb565(LAYER_STRIPES, SCREEN_WIDTH, 110, 1);
    auto* stripes = static_cast<uint16_t*>(layers[LAYER_STRIPES].pixels);
    for (int i = 0; stripes && i < SCREEN_WIDTH * 110; ++i)
        stripes[i] = i % SCREEN_WIDTH / 12 % 2 ? rgb565(200, 200, 210) : rgb565(60, 90, 140);
    layer_set_position(LAYER_STRIPES, 0, 158);
    layers[LAYER_STRIPES].depth = 500;
    Image* glow = image_load("glow.png");
    if (glow) sprite_create(0, glow, static_cast<int16_t>(glow->width), static_cast<int16_t>(glow->height), 64, 213);

    // A GIF as sprites: one mirrored, one twice the size.
    Image* rocket = image_load("rocket.gif");
    if (rocket) {
        sprite_create(1, rocket, ROCKET_WIDTH, ROCKET_HEIGHT, 150, 190);
        sprites[1]->flip_x = 1;
        sprite_create(2, rocket, ROCKET_WIDTH, ROCKET_HEIGHT, 180, 236);
        sprites[2]->scale = 2 * SCALE_ONE;
    }
    text_put(LAYER_TEXT, 1, 6, 272, 234, 284, glow && rocket ? "glow.png over stripes, rocket.gif" : load_failure_reason(),
             note);

    // A file that is not there: the load fails and says why.
    char why[96];
    const Image* missing = image_load("no_such_picture.png");
    std::snprintf(why, sizeof why, "no_such_picture.png: %s", missing ? "loaded" : load_failure_reason());
    TextFormat failure = note;
    failure.colour = rgb565(255, 140, 120);
    text_put(LAYER_TEXT, 2, 6, 292, 234, 318, why, failure);

    for (;;) frame_sync();
}

}  // namespace pictures

int main() { return pictures::run(); }
