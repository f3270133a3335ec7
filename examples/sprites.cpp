// sprites.cpp: sprites from a picture drawn in code, each running a frame animation, mirrored and
// see-through.
//
// A sprite shows one frame of an Image whose frames are stacked top to
// bottom. The picture here is made pixel by pixel into a std::malloc block
// and handed to image_make_keyed, which owns it from then on; COLOUR_KEY
// pixels are transparent. sprite_set_animation steps through its frames at
// a speed in frames a second, looping or bouncing back and forth, and the
// game moves the sprites by their x and y (their centres) between frames.
#include <cstdint>
#include <cstdlib>
#include <handheld/handheld.h>

namespace sprites_example {
using namespace handheld;

constexpr int16_t SIZE = 32;   // a frame is 32 x 32 pixels
constexpr int16_t FRAMES = 6;  // a ball squashed flatter frame by frame
constexpr int COUNT = 5;

// Frame f: a ball whose height shrinks and whose width grows as f rises.
Image* make_balls() {
    auto* pixels = static_cast<uint16_t*>(std::malloc(SIZE * SIZE * FRAMES * sizeof(uint16_t)));
    if (!pixels) return nullptr;
    for (int f = 0; f < FRAMES; ++f) {
        const int rx = 10 + f, ry = 14 - 2 * f;  // the ellipse's half width and half height
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const int dx = x - SIZE / 2, dy = y - (SIZE - 2 - ry);
                const bool inside = dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
                const bool shine = (dx + 4) * (dx + 4) + (dy + ry / 2) * (dy + ry / 2) < 10;
                pixels[(f * SIZE + y) * SIZE + x] =
                    !inside ? COLOUR_KEY : shine ? rgb565(255, 255, 255) : rgb565(240, 80 + 10 * dy, 60);
            }
    }
    return image_make_keyed(pixels, SIZE, SIZE * FRAMES, 0);
}

int run() {
    engine_start();
    window_set_caption("Sprites and animation");
    background_colour = rgb565(30, 40, 70);
    Image* balls = make_balls();
    if (!balls) return 1;
    for (int i = 0; i < COUNT; ++i) {
        sprite_create(i, balls, SIZE, SIZE, static_cast<int16_t>(30 + i * 45), static_cast<int16_t>(60 + i * 50));
        // Frames 0..5 at 8 + 4i frames a second, bouncing back from the last one, for ever.
        sprite_set_animation(i, 0, FRAMES - 1, static_cast<int16_t>(8 + 4 * i), 1, -1);
    }
    sprites[1]->flip_y = 1;  // upside down: a ball squashed against a ceiling
    sprites[3]->alpha = 14;  // 0 (unseen) .. 32 (solid)
    for (uint32_t t = 0;; ++t) {
        frame_sync();
        // Sprite i moves i + 1 pixels a frame, leaving at the right and coming back at the left.
        for (uint32_t i = 0; i < COUNT; ++i) sprites[i]->x = static_cast<int16_t>((30 + i * 45 + t * (i + 1)) % 272) - 16;
    }
}

}  // namespace sprites_example

int main() { return sprites_example::run(); }
